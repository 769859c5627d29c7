/*
 * Makes temporary folders that live as long as their object, and builds small zips by writing them
 * into such a folder and reading the bytes back.
 */
#include "support/scratch.h"

#include <zip.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "engine/services/files.h"

namespace support {

ScratchFolder::ScratchFolder() : path_(std::filesystem::temp_directory_path() / "lumo-XXXXXX") {
  // mkdtemp fills in the X's in place, so `path_` holds the real name from here on.
  if (!mkdtemp(path_.data())) throw std::runtime_error("cannot make " + path_);
}

ScratchFolder::~ScratchFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::string ScratchFolder::Write(const std::string& name, const std::string& bytes) const {
  if (const auto error = engine::ReplaceFile(*this / name, bytes)) throw std::system_error(error);
  return *this / name;
}

std::string ZipOf(const std::vector<std::pair<std::string, std::string>>& files) {
  const ScratchFolder folder;
  const std::string path = folder / "made.zip";
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE, nullptr);
  for (const auto& [name, bytes] : files) {
    // The last 0 leaves the bytes with the caller: libzip reads them in zip_close, so `files` must
    // stay unchanged until then.
    zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
    zip_set_file_compression(archive, zip_file_add(archive, name.c_str(), source, 0), ZIP_CM_STORE,
                             0);
  }
  zip_close(archive);
  return engine::ReadFile(path).value();
}

}  // namespace support
