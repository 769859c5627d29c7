/*
 * Collects named files with their digests and lays them out as a folder or a zip. Entries refer to
 * files on disk, which are read only when the tree is written, so they must last until then. The
 * sorted map makes both the digest and the zip independent of the order of adding.
 */
#include "bake/tree.h"

#include <zip.h>

namespace bake {
namespace {

// The month sits above the five bits of the day, and both count from 1.
constexpr zip_uint16_t kFirstOfJanuary1980 = 1 << 5 | 1;
// The upper 16 bits of a zip's external attributes hold the Unix mode.
constexpr zip_uint32_t kPlainFileMode = 0100644u << 16;

bool AddToZip(zip_t* archive, const fs::path& name, const fs::path& file) {
  zip_source_t* source = zip_source_file(archive, file.c_str(), 0, -1);
  if (!source) return false;
  const zip_int64_t index = zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8);
  if (index < 0) {
    // The archive owns the source only once it has been added.
    zip_source_free(source);
    return false;
  }
  // These formats are compressed already, so deflating them again would gain next to nothing.
  const bool compressed = name.extension() == ".webp" || name.extension() == ".ogg";
  return zip_set_file_compression(archive, index, compressed ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0) ==
             0 &&
         zip_file_set_dostime(archive, index, 0, kFirstOfJanuary1980, 0) == 0 &&
         zip_file_set_external_attributes(archive, index, 0, ZIP_OPSYS_UNIX, kPlainFileMode) == 0;
}

}  // namespace

bool Tree::Add(const fs::path& name, const fs::path& file, const std::string& digest) {
  return entries_.emplace(name, Entry{file, digest}).second;
}

std::string Tree::ContentDigest() const {
  std::string listing;
  for (const auto& [name, entry] : entries_) listing += name.string() + " " + entry.digest + "\n";
  return Digest(listing);
}

void Tree::WriteFolder(const fs::path& folder) const {
  fs::create_directories(folder);
  // Listed in full first, because the loop below removes entries.
  const std::vector<fs::path> present(fs::recursive_directory_iterator(folder), {});
  // Backwards, a folder comes after what it holds.
  for (auto path = present.rbegin(); path != present.rend(); ++path) {
    // A folder is judged after its contents were, so one that has just lost its last file goes
    // too.
    const bool wanted = fs::is_directory(*path)
                            ? !fs::is_empty(*path)
                            : entries_.contains(path->lexically_relative(folder));
    if (!wanted) fs::remove(*path);
  }
  for (const auto& [name, entry] : entries_) WriteFile(folder / name, ReadFile(entry.file));
}

void Tree::WriteZip(const fs::path& zip) const {
  using std::string_literals::operator""s;
  // libzip writes no archive without entries; such an archive is its end record alone.
  if (entries_.empty()) return WriteFile(zip, "PK\5\6"s + std::string(18, '\0'));

  fs::create_directories(zip.parent_path());
  zip_t* archive = zip_open(zip.c_str(), ZIP_CREATE | ZIP_TRUNCATE, nullptr);
  if (!archive) throw std::runtime_error("cannot write " + zip.string());
  bool sound = true;
  // Stops at the first failure, which keeps its error for the message below.
  for (const auto& [name, entry] : entries_) sound = sound && AddToZip(archive, name, entry.file);
  if (sound && zip_close(archive) == 0) return;
  // Copied before the archive that owns the text is discarded.
  const std::string reason = zip_strerror(archive);
  zip_discard(archive);
  throw std::runtime_error("cannot write " + zip.string() + ": " + reason);
}

}  // namespace bake
