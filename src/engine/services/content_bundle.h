#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/file_source.h"
#include "engine/async/background.h"
#include "engine/services/files.h"

struct zip;

namespace engine {

/// A zip of scenes and assets. It is never unpacked: files are read straight out of it.
class ContentBundle : public FileSource {
 public:
  static constexpr std::size_t kMaxEntries = 50'000;
  static constexpr std::size_t kMaxUnpackedBytes = std::size_t{512} << 20;
  /// The largest zip that can be a sound bundle: all it may hold, stored as it is, with room for
  /// the headers of every file. A download stops there.
  static constexpr std::size_t kMaxFileBytes = kMaxUnpackedBytes + kMaxEntries * 1024;

  /// What a check of a zip found: the bundle, or none and what is wrong with the zip.
  struct Verdict {
    std::shared_ptr<ContentBundle> bundle;
    std::string fault;

    /// The bundle; without one, a line in the log that names it.
    std::shared_ptr<ContentBundle> Logged(const std::string& name) const;
  };

  /// A zip is a sound bundle when it holds at least one scene, no path that leads outside, sizes
  /// within bounds and every file true to its checksum. These two judge it and log nothing, so any
  /// thread may call them, and are meant for another than the main thread; a raised `stop` ends
  /// the check early, with a fault.
  static Verdict Check(const std::string& name, std::shared_ptr<const std::string> bytes,
                       const StopFlag& stop);
  static Verdict Check(const std::string& name, const std::string& path, const StopFlag& stop);

  const std::string& Name() const { return name_; }
  /// "scenes/MainMenu.yaml" and the like, in the order of the zip.
  const std::vector<std::string>& ScenePaths() const { return scenePaths_; }

  /// Nothing for a path that it does not hold; a `PassingError` for one that it holds and cannot
  /// read this time.
  std::optional<std::string> Read(const std::string& path) const override;
  bool Has(const std::string& path) const override { return entries_.contains(path); }
  std::vector<std::string> List() const override;

 private:
  struct Entry {
    std::size_t index;
    std::size_t size;
  };
  struct CloseZip {
    void operator()(zip* archive) const;
  };

  static Verdict Checked(const std::string& name, zip* archive,
                         std::shared_ptr<const std::string> bytes, const StopFlag& stop);
  /// Gives what is wrong with the zip, or nothing.
  std::string Examine(const StopFlag& stop);
  /// Reads a file through to its end, where its checksum is compared, a piece at a time.
  bool Sound(const Entry& entry, const StopFlag& stop) const;

  std::string name_;
  std::shared_ptr<const std::string> bytes_;  ///< None when the zip is a file.
  std::unique_ptr<zip, CloseZip> archive_;
  mutable std::mutex reading_;
  std::map<std::string, Entry> entries_;
  std::vector<std::string> scenePaths_;
};

/// A bundle that is being checked on another thread; no frame waits for it.
class BundleCheck {
 public:
  BundleCheck(std::string name, std::string path);
  /// Reads the bytes on that thread too.
  BundleCheck(std::string name, std::function<std::optional<std::string>()> read);

  bool Done() const { return check_.Done(); }
  /// Once done, and once: the bundle, or none with a line in the log.
  std::shared_ptr<ContentBundle> Take() { return check_.Take().Logged(name_); }

 private:
  std::string name_;
  Background<ContentBundle::Verdict> check_;
};

/// Bundles that were downloaded once, each in the file <folder>/<entry>/<version>.bundle.
class BundleCache {
 public:
  struct Key {
    std::string entry;
    std::string version = std::string(32, '0');
  };

  explicit BundleCache(std::string folder) : folder_(std::move(folder)) {}

  const std::string& Folder() const { return folder_; }
  bool Valid() const;

  /// Whether the cache holds a file for the entry, sound or not.
  bool Holds(const Key& key) const;
  /// Deletes the bundles, and nothing else that shares their folder.
  void Clear() const;
  /// Likewise, but only the entries that are chosen by their names.
  void Clear(const std::function<bool(const std::string&)>& chosen) const;

  /// Empty for a key that would lead out of the folder.
  std::string PathOf(const Key& key) const;

 private:
  std::string folder_;
};

/// A bundle on its way into the cache. Its pieces go straight to the disk; when they cannot, it
/// says so in the log and keeps them in memory, and the bundle still serves this run.
class IncomingBundle {
 public:
  IncomingBundle(const BundleCache& cache, const BundleCache::Key& key, std::string name);
  /// Waits for nothing. A bundle that was not finished leaves nothing behind; one that is being
  /// checked is kept as it is, for the check of the next start.
  ~IncomingBundle();
  IncomingBundle(const IncomingBundle&) = delete;
  IncomingBundle& operator=(const IncomingBundle&) = delete;

  void Append(std::string_view bytes);
  /// When all has come: checks the bundle on another thread, and caches it there when it is sound,
  /// so that no frame waits for the check or the flush. Once is enough.
  void Finish();
  /// When the answer failed: removes what was written, on another thread too. Once is enough.
  void Abandon();
  bool Finished() const { return taken_ || (finishing_ && finishing_->Done()); }
  /// Once finished and not abandoned: the bundle, which is now cached; none when the pieces make
  /// no sound one. Later calls give what the first gave.
  std::shared_ptr<ContentBundle> Take();

 private:
  struct Outcome {
    ContentBundle::Verdict verdict;
    std::error_code notCached;
  };
  /// The file, shared by the holder and the work on it; either settles it, once.
  struct Arrival;

  void LogCannotCache(std::error_code error) const;
  void CloseFile();

  std::string name_;
  std::string path_;
  std::shared_ptr<Arrival> arrival_;  ///< None when there is no file.
  std::size_t written_ = 0;           ///< Bytes.
  std::string kept_;                  ///< All the bytes, when there is no file.
  std::optional<Background<Outcome>> finishing_;
  bool abandoned_ = false;
  bool taken_ = false;
  std::shared_ptr<ContentBundle> bundle_;
};

}  // namespace engine
