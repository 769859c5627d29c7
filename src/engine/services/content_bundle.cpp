#include "engine/services/content_bundle.h"

#include <zip.h>

#include <filesystem>
#include <set>
#include <utility>

#include "engine/base/log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kMaxEntryBytes = 64 << 20;
constexpr char kCacheExtension[] = ".bundle";
/// No checksum covers a file's name, so damage to one shows only against its second copy.
constexpr int kOpenFlags = ZIP_RDONLY | ZIP_CHECKCONS;

/// Of two downloads of one bundle at a time, only the first gets its file.
std::set<std::string> beingWritten;

zip* OpenZip(const std::string& path) { return zip_open(path.c_str(), kOpenFlags, nullptr); }

zip* OpenZipInMemory(const std::string& bytes) {
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, nullptr);
  zip* archive = source ? zip_open_from_source(source, kOpenFlags, nullptr) : nullptr;
  if (!archive) zip_source_free(source);
  return archive;
}

std::vector<fs::path> Listing(const fs::path& folder) {
  std::vector<fs::path> paths;
  std::error_code error;
  for (fs::directory_iterator entry(folder, error); entry != fs::directory_iterator();
       entry.increment(error)) {
    paths.push_back(entry->path());
  }
  return paths;
}

}  // namespace

void ContentBundle::CloseZip::operator()(zip* archive) const { zip_discard(archive); }

std::shared_ptr<ContentBundle> ContentBundle::FromBytes(const std::string& name,
                                                        std::shared_ptr<const std::string> bytes) {
  return Checked(name, OpenZipInMemory(*bytes), bytes);
}

std::shared_ptr<ContentBundle> ContentBundle::FromFile(const std::string& name,
                                                       const std::string& path) {
  return Checked(name, FileExists(path) ? OpenZip(path) : nullptr, nullptr);
}

std::shared_ptr<ContentBundle> ContentBundle::Checked(const std::string& name, zip* archive,
                                                      std::shared_ptr<const std::string> bytes) {
  auto bundle = std::make_shared<ContentBundle>();
  bundle->name_ = name;
  bundle->bytes_ = std::move(bytes);
  bundle->archive_.reset(archive);
  const std::string fault = bundle->Examine();
  if (fault.empty()) return bundle;
  Log("The bundle " + name + " cannot be used: " + fault);
  return nullptr;
}

std::string ContentBundle::Examine() {
  if (!archive_) return "it is no sound zip file";
  const zip_int64_t count = zip_get_num_entries(archive_.get(), 0);
  if (std::cmp_greater(count, kMaxEntries)) return "it holds too many files";

  std::size_t unpackedBytes = 0;
  for (zip_int64_t index = 0; index < count; ++index) {
    zip_stat_t stat;
    if (zip_stat_index(archive_.get(), index, 0, &stat) != 0) return "its list is damaged";
    std::string path = stat.name;
    const bool folder = path.ends_with('/');
    if (folder) path.pop_back();
    if (!IsPlainPath(path)) return "the path " + path + " leads outside it";
    if (folder) continue;

    unpackedBytes += stat.size;
    if (stat.size > kMaxEntryBytes || unpackedBytes > kMaxUnpackedBytes) return "it is too large";
    if (!entries_.emplace(path, Entry{stat.index, stat.size}).second) return path + " comes twice";
    if (!Read(path)) return path + " is damaged";
    if (path.starts_with("scenes/") && path.ends_with(".yaml")) scenePaths_.push_back(path);
  }
  return scenePaths_.empty() ? "it holds no scene" : "";
}

std::optional<std::string> ContentBundle::Read(const std::string& path) const {
  const auto entry = entries_.find(path);
  if (entry == entries_.end()) return std::nullopt;
  const std::lock_guard lock(reading_);
  zip_file_t* file = zip_fopen_index(archive_.get(), entry->second.index, 0);
  if (!file) return std::nullopt;
  std::string bytes(entry->second.size, '\0');
  char beyond = 0;
  // The checksum is compared only by a read that meets the end.
  const bool whole = zip_fread(file, bytes.data(), bytes.size()) == std::ssize(bytes) &&
                     zip_fread(file, &beyond, 1) == 0;
  if (zip_fclose(file) != 0 || !whole) return std::nullopt;
  return bytes;
}

std::vector<std::string> ContentBundle::List() const {
  std::vector<std::string> paths;
  for (const auto& [path, entry] : entries_) paths.push_back(path);
  return paths;
}

bool BundleCache::Valid() const { return FolderExists(folder_); }

std::string BundleCache::PathOf(const Key& key) const {
  if (!IsPlainName(key.entry) || !IsPlainName(key.version)) return "";
  return folder_ + '/' + key.entry + '/' + key.version + kCacheExtension;
}

std::shared_ptr<ContentBundle> BundleCache::Open(const Key& key,
                                                 const std::string& bundleName) const {
  const std::string path = PathOf(key);
  return FileExists(path) ? ContentBundle::FromFile(bundleName, path) : nullptr;
}

void BundleCache::Clear() const {
  Clear([](const std::string&) { return true; });
}

void BundleCache::Clear(const std::function<bool(const std::string&)>& chosen) const {
  std::error_code ignored;
  for (const fs::path& entry : Listing(folder_)) {
    if (fs::is_symlink(entry, ignored) || !chosen(entry.filename())) continue;
    for (const fs::path& file : Listing(entry)) {
      // A run that was killed may have left a part of one.
      const fs::path whole = file.extension() == ".part" ? file.stem() : file;
      // The entry's folder goes with its last file.
      if (whole.extension() == kCacheExtension && fs::remove(file, ignored))
        fs::remove(entry, ignored);
    }
  }
}

IncomingBundle::IncomingBundle(const BundleCache& cache, const BundleCache::Key& key,
                               std::string name)
    : name_(std::move(name)), path_(cache.PathOf(key)) {
  if (path_.empty()) {
    LogCannotCache(std::make_error_code(std::errc::invalid_argument));
  } else if (beingWritten.insert(path_).second) {
    file_.emplace(path_);
  }
}

IncomingBundle::~IncomingBundle() { CloseFile(); }

void IncomingBundle::Append(std::string_view bytes) {
  if (file_) {
    const std::error_code error = file_->Append(bytes);
    if (!error) {
      written_ += bytes.size();
      return;
    }
    LogCannotCache(error);
    kept_ = ReadFile(file_->Beside()).value_or("").substr(0, written_);
    CloseFile();
  }
  kept_ += bytes;
}

std::shared_ptr<ContentBundle> IncomingBundle::Finish() {
  if (!file_)
    return ContentBundle::FromBytes(name_, std::make_shared<std::string>(std::move(kept_)));
  // The open file serves on, whatever becomes of its name.
  auto bundle = ContentBundle::FromFile(name_, file_->Beside());
  if (const std::error_code error = bundle ? file_->Commit() : std::error_code()) {
    LogCannotCache(error);
  }
  CloseFile();
  return bundle;
}

void IncomingBundle::LogCannotCache(std::error_code error) const {
  Log("Cannot cache the bundle " + name_ + ": " + error.message());
}

void IncomingBundle::CloseFile() {
  if (!file_) return;
  file_.reset();
  beingWritten.erase(path_);
  std::error_code notEmpty;
  if (const auto entry = fs::path(path_).parent_path(); FolderExists(entry))
    fs::remove(entry, notEmpty);
}

}  // namespace engine
