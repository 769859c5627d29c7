#include "engine/services/content_bundle.h"

#include <zip.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <set>
#include <utility>

#include "engine/assets/asset.h"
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

/// Whether an end record of the zip says that it holds more files than a bundle may, from two
/// small reads. The zip library first makes a list of all that its end record claims, and for a zip
/// of many files that took most of a second and 48 MB. Which of the records in the zip's tail it
/// takes is its own affair, and a record may hide in another's comment, so every record there is
/// judged: one that a sound bundle holds claims no more than it has.
bool TooManyFiles(std::uint64_t size, const ReadAt& read) {
  constexpr std::size_t kEndBytes = 22, kLongestComment = 0xFFFF, kLocatorBytes = 20;
  constexpr std::size_t kRecord64Bytes = 56;
  constexpr std::size_t kLargestTail = kLocatorBytes + kEndBytes + kLongestComment;
  const std::uint64_t tailAt = size > kLargestTail ? size - kLargestTail : 0;
  const std::string tail = read(tailAt, size - tailAt);
  const auto tooMany = [](std::uint64_t files) { return files > ContentBundle::kMaxEntries; };
  for (auto end = tail.find("PK\5\6"); end != tail.npos; end = tail.find("PK\5\6", end + 1)) {
    if (end + kEndBytes > tail.size()) break;
    // The files on this disk, and in all.
    if (tooMany(LittleEndian(tail, end + 8, 2)) || tooMany(LittleEndian(tail, end + 10, 2))) {
      return true;
    }
    // A large zip keeps its counts in a second record, which a locator before the first finds.
    if (end < kLocatorBytes || tail.compare(end - kLocatorBytes, 4, "PK\6\7") != 0) continue;
    const std::string record = read(LittleEndian(tail, end - kLocatorBytes + 8, 8), kRecord64Bytes);
    if (record.size() == kRecord64Bytes && record.starts_with("PK\6\6") &&
        (tooMany(LittleEndian(record, 24, 8)) || tooMany(LittleEndian(record, 32, 8)))) {
      return true;
    }
  }
  return false;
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
  // The whole bundle was found sound, so a file of its list that cannot be read now says nothing
  // against its content: the disk failed, or its copy was changed under it.
  const auto unreadable = [&path] { return PassingError("cannot read " + path + " this time"); };
  zip_file_t* file = zip_fopen_index(archive_.get(), entry->second.index, 0);
  if (!file) throw unreadable();
  std::string bytes(entry->second.size, '\0');
  char beyond = 0;
  // The checksum is compared only by a read that meets the end.
  const bool whole = zip_fread(file, bytes.data(), bytes.size()) == std::ssize(bytes) &&
                     zip_fread(file, &beyond, 1) == 0;
  if (zip_fclose(file) != 0 || !whole) throw unreadable();
  return bytes;
}

std::vector<std::string> ContentBundle::List() const {
  std::vector<std::string> paths;
  for (const auto& [path, entry] : entries_) paths.push_back(path);
  return paths;
}

// The checks hold all that they read, so that quitting waits for none of them.
BundleCheck::BundleCheck(std::string name, std::string path)
    : name_(std::move(name)),
      check_([name = name_, path = std::move(path)](
                 const StopFlag& stop) { return ContentBundle::Check(name, path, stop); },
             {.waitAtLetGo = false}) {}

BundleCheck::BundleCheck(std::string name, std::function<std::optional<std::string>()> read)
    : name_(std::move(name)),
      check_(
          [name = name_, read = std::move(read)](const StopFlag& stop) {
            auto bytes = std::make_shared<const std::string>(read().value_or(""));
            return ContentBundle::Check(name, std::move(bytes), stop);
          },
          {.waitAtLetGo = false}) {}

bool BundleCache::Valid() const { return FolderExists(folder_); }

std::string BundleCache::PathOf(const Key& key) const {
  if (!IsPlainName(key.entry) || !IsPlainName(key.version)) return "";
  return folder_ + '/' + key.entry + '/' + key.version + kCacheExtension;
}

bool BundleCache::Holds(const Key& key) const { return FileExists(PathOf(key)); }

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

struct IncomingBundle::Arrival {
  explicit Arrival(const std::string& path) : file(path) {}

  /// Runs `settle` on the file unless it has been settled already.
  template <class Work>
  void Settle(Work settle) {
    const std::lock_guard lock(guard);
    if (!std::exchange(settled, true)) settle(file);
  }
  /// The same, unless another is settling it right now: then that one has it in hand.
  template <class Work>
  void SettleUnlessBusy(Work settle) {
    const std::unique_lock lock(guard, std::try_to_lock);
    if (lock && !std::exchange(settled, true)) settle(file);
  }

  NewFile file;
  std::mutex guard;
  bool settled = false;
};

IncomingBundle::IncomingBundle(const BundleCache& cache, const BundleCache::Key& key,
                               std::string name)
    : name_(std::move(name)), path_(cache.PathOf(key)) {
  if (path_.empty()) {
    LogCannotCache(std::make_error_code(std::errc::invalid_argument));
  } else if (beingWritten.insert(path_).second) {
    arrival_ = std::make_shared<Arrival>(path_);
  }
}

IncomingBundle::~IncomingBundle() {
  if (arrival_ && !taken_) {
    if (finishing_ && !abandoned_) {
      // All of it came, and its check is under way: it is kept as it is, without waiting for the
      // disk, and the next start checks it before it is used, so that it never comes twice.
      arrival_->SettleUnlessBusy([](NewFile& file) { file.Keep(); });
    } else {
      // Removing a large file takes a while. The entry's folder goes with it.
      StartWork(
          [arrival = arrival_, entry = fs::path(path_).parent_path()] {
            arrival->Settle([](NewFile& file) { file.Discard(); });
            std::error_code notEmpty;
            fs::remove(entry, notEmpty);
          },
          Priority::Low);
    }
  }
  finishing_.reset();
  CloseFile();
}

void IncomingBundle::Append(std::string_view bytes) {
  if (arrival_) {
    const std::error_code error = arrival_->file.Append(bytes);
    if (!error) {
      written_ += bytes.size();
      return;
    }
    LogCannotCache(error);
    kept_ = ReadFile(arrival_->file.Beside()).value_or("").substr(0, written_);
    arrival_->Settle([](NewFile& file) { file.Discard(); });
    CloseFile();
  }
  kept_ += bytes;
}

void IncomingBundle::Finish() {
  if (finishing_ || taken_) return;
  const WorkOptions free{.waitAtLetGo = false};
  if (!arrival_) {
    finishing_.emplace(
        [name = name_, bytes = std::make_shared<const std::string>(std::move(kept_))](
            const StopFlag& stop) { return Outcome{ContentBundle::Check(name, bytes, stop)}; },
        free);
    return;
  }
  finishing_.emplace(
      [name = name_, arrival = arrival_, beside = arrival_->file.Beside()](const StopFlag& stop) {
        // The open file serves on, whatever becomes of its name.
        Outcome outcome{ContentBundle::Check(name, beside, stop)};
        arrival->Settle([&outcome, &stop](NewFile& file) {
          if (stop) {
            // Nobody waits for the verdict: the next start checks the bundle again.
            file.Keep();
          } else if (outcome.verdict.bundle) {
            outcome.notCached = file.Commit();
          } else {
            // Removing a large file takes a while.
            file.Discard();
          }
        });
        return outcome;
      },
      free);
}

void IncomingBundle::Abandon() {
  if (finishing_ || taken_) return;
  kept_.clear();
  abandoned_ = true;
  finishing_.emplace(
      [arrival = arrival_](const StopFlag&) {
        if (arrival) arrival->Settle([](NewFile& file) { file.Discard(); });
        return Outcome{};
      },
      WorkOptions{.priority = Priority::Low, .waitAtLetGo = false});
}

std::shared_ptr<ContentBundle> IncomingBundle::Take() {
  if (std::exchange(taken_, true)) return bundle_;
  const Outcome outcome = finishing_->Take();
  finishing_.reset();
  if (outcome.notCached) LogCannotCache(outcome.notCached);
  CloseFile();
  bundle_ = outcome.verdict.Logged(name_);
  return bundle_;
}

void IncomingBundle::LogCannotCache(std::error_code error) const {
  Log("Cannot cache the bundle " + name_ + ": " + error.message());
}

void IncomingBundle::CloseFile() {
  if (!arrival_) return;
  arrival_.reset();
  beingWritten.erase(path_);
  std::error_code notEmpty;
  if (const auto entry = fs::path(path_).parent_path(); FolderExists(entry))
    fs::remove(entry, notEmpty);
}

}  // namespace engine
