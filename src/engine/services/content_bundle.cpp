#include "engine/services/content_bundle.h"

#include <zip.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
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

constexpr char kTooManyFiles[] = "it holds too many files";

/// Up to `count` bytes of the zip from `offset` on.
using ReadAt = std::function<std::string(std::uint64_t offset, std::size_t count)>;

std::uint64_t LittleEndian(std::string_view bytes, std::size_t at, int width) {
  std::uint64_t value = 0;
  for (int i = width - 1; i >= 0; --i)
    value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

/// How many files the zip's end record says that it holds, from two small reads; none where the
/// record cannot be found, which leaves the judgement to the zip library. That library first makes
/// a list of them all, and for a zip of many files that took most of a second and 48 MB.
std::optional<std::uint64_t> ClaimedFiles(std::uint64_t size, const ReadAt& read) {
  constexpr std::size_t kEndBytes = 22, kLongestComment = 0xFFFF, kLocatorBytes = 20;
  constexpr std::size_t kLargestTail = kLocatorBytes + kEndBytes + kLongestComment;
  const std::uint64_t tailAt = size > kLargestTail ? size - kLargestTail : 0;
  const std::string tail = read(tailAt, size - tailAt);
  // The record ends where its comment does, at the end of the zip, which a record that only stands
  // in a comment does not.
  for (auto end = tail.rfind("PK\5\6"); end != tail.npos;
       end = end > 0 ? tail.rfind("PK\5\6", end - 1) : tail.npos) {
    if (end + kEndBytes > tail.size() ||
        end + kEndBytes + LittleEndian(tail, end + 20, 2) != tail.size()) {
      continue;
    }
    if (end < kLocatorBytes || tail.compare(end - kLocatorBytes, 4, "PK\6\7") != 0) {
      return LittleEndian(tail, end + 10, 2);
    }
    // A large zip keeps its count in a second record, which the locator before the first finds.
    const std::string record = read(LittleEndian(tail, end - kLocatorBytes + 8, 8), 56);
    if (record.size() < 56 || !record.starts_with("PK\6\6")) return std::nullopt;
    return LittleEndian(record, 32, 8);
  }
  return std::nullopt;
}

bool TooManyFiles(std::uint64_t size, const ReadAt& read) {
  const auto files = ClaimedFiles(size, read);
  return files && *files > ContentBundle::kMaxEntries;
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

std::shared_ptr<ContentBundle> ContentBundle::Verdict::Logged(const std::string& name) const {
  if (!bundle) Log("The bundle " + name + " cannot be used: " + fault);
  return bundle;
}

ContentBundle::Verdict ContentBundle::Check(const std::string& name,
                                            std::shared_ptr<const std::string> bytes,
                                            const StopFlag& stop) {
  if (!bytes) return Checked(name, nullptr, nullptr, stop);
  const auto readAt = [&bytes](std::uint64_t offset, std::size_t count) {
    return offset < bytes->size() ? bytes->substr(offset, count) : std::string();
  };
  if (TooManyFiles(bytes->size(), readAt)) return {nullptr, kTooManyFiles};
  zip* archive = OpenZipInMemory(*bytes);
  return Checked(name, archive, std::move(bytes), stop);
}

ContentBundle::Verdict ContentBundle::Check(const std::string& name, const std::string& path,
                                            const StopFlag& stop) {
  std::error_code error;
  const std::uint64_t size = FileExists(path) ? fs::file_size(path, error) : 0;
  if (!error && size > 0) {
    std::ifstream file(path, std::ios::binary);
    const auto readAt = [&file](std::uint64_t offset, std::size_t count) {
      std::string bytes(count, '\0');
      file.clear();
      file.seekg(static_cast<std::streamoff>(offset));
      file.read(bytes.data(), static_cast<std::streamsize>(count));
      bytes.resize(static_cast<std::size_t>(std::max<std::streamsize>(file.gcount(), 0)));
      return bytes;
    };
    if (TooManyFiles(size, readAt)) return {nullptr, kTooManyFiles};
  }
  return Checked(name, FileExists(path) ? OpenZip(path) : nullptr, nullptr, stop);
}

std::shared_ptr<ContentBundle> ContentBundle::FromBytes(const std::string& name,
                                                        std::shared_ptr<const std::string> bytes) {
  const StopFlag never{false};
  return Check(name, std::move(bytes), never).Logged(name);
}

std::shared_ptr<ContentBundle> ContentBundle::FromFile(const std::string& name,
                                                       const std::string& path) {
  const StopFlag never{false};
  return Check(name, path, never).Logged(name);
}

ContentBundle::Verdict ContentBundle::Checked(const std::string& name, zip* archive,
                                              std::shared_ptr<const std::string> bytes,
                                              const StopFlag& stop) {
  auto bundle = std::make_shared<ContentBundle>();
  bundle->name_ = name;
  bundle->bytes_ = std::move(bytes);
  bundle->archive_.reset(archive);
  std::string fault = bundle->Examine(stop);
  if (!fault.empty()) bundle.reset();
  return {std::move(bundle), std::move(fault)};
}

std::string ContentBundle::Examine(const StopFlag& stop) {
  if (!archive_) return "it is no sound zip file";
  const zip_int64_t count = zip_get_num_entries(archive_.get(), 0);
  if (std::cmp_greater(count, kMaxEntries)) return kTooManyFiles;

  std::size_t unpackedBytes = 0;
  for (zip_int64_t index = 0; index < count; ++index) {
    if (stop) return "its check was given up";
    zip_stat_t stat;
    if (zip_stat_index(archive_.get(), index, 0, &stat) != 0) return "its list is damaged";
    std::string path = stat.name;
    const bool folder = path.ends_with('/');
    if (folder) path.pop_back();
    if (!IsPlainPath(path)) return "the path " + path + " leads outside it";
    if (folder) continue;

    unpackedBytes += stat.size;
    if (stat.size > kMaxEntryBytes || unpackedBytes > kMaxUnpackedBytes) return "it is too large";
    const auto [entry, added] = entries_.emplace(path, Entry{stat.index, stat.size});
    if (!added) return path + " comes twice";
    if (!Sound(entry->second, stop)) return stop ? "its check was given up" : path + " is damaged";
    if (path.starts_with("scenes/") && path.ends_with(".yaml")) scenePaths_.push_back(path);
  }
  return scenePaths_.empty() ? "it holds no scene" : "";
}

bool ContentBundle::Sound(const Entry& entry, const StopFlag& stop) const {
  // A piece at a time, so that a large file needs little memory and a stop comes soon.
  constexpr std::size_t kPieceBytes = 1 << 20;
  const std::lock_guard lock(reading_);
  zip_file_t* file = zip_fopen_index(archive_.get(), entry.index, 0);
  if (!file) return false;
  std::string piece(std::min(entry.size, kPieceBytes) + 1, '\0');
  std::size_t read = 0;
  zip_int64_t got = 0;
  // The checksum is compared only by a read that meets the end.
  while (!stop && (got = zip_fread(file, piece.data(), piece.size())) > 0) read += got;
  return zip_fclose(file) == 0 && got == 0 && read == entry.size && !stop;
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

BundleCheck::BundleCheck(std::string name, std::string path)
    : name_(std::move(name)), check_([name = name_, path = std::move(path)](const StopFlag& stop) {
        return ContentBundle::Check(name, path, stop);
      }) {}

BundleCheck::BundleCheck(std::string name, std::function<std::optional<std::string>()> read)
    : name_(std::move(name)), check_([name = name_, read = std::move(read)](const StopFlag& stop) {
        auto bytes = std::make_shared<const std::string>(read().value_or(""));
        return ContentBundle::Check(name, std::move(bytes), stop);
      }) {}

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

IncomingBundle::~IncomingBundle() {
  finishing_.reset();
  CloseFile();
}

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

void IncomingBundle::Finish() {
  if (finishing_) return;
  if (!file_) {
    finishing_.emplace(
        [name = name_, bytes = std::make_shared<const std::string>(std::move(kept_))](
            const StopFlag& stop) { return Outcome{ContentBundle::Check(name, bytes, stop)}; });
    return;
  }
  finishing_.emplace([name = name_, file = &*file_](const StopFlag& stop) {
    // The open file serves on, whatever becomes of its name.
    Outcome outcome{ContentBundle::Check(name, file->Beside(), stop)};
    if (outcome.verdict.bundle) {
      outcome.notCached = file->Commit();
    } else {
      // Removing a large file takes a while.
      file->Discard();
    }
    return outcome;
  });
}

void IncomingBundle::Abandon() {
  if (finishing_) return;
  kept_.clear();
  finishing_.emplace([file = file_ ? &*file_ : nullptr](const StopFlag&) {
    if (file) file->Discard();
    return Outcome{};
  });
}

std::shared_ptr<ContentBundle> IncomingBundle::Take() {
  const Outcome outcome = finishing_->Take();
  finishing_.reset();
  if (outcome.notCached) LogCannotCache(outcome.notCached);
  CloseFile();
  return outcome.verdict.Logged(name_);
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
