#pragma once

#include <map>
#include <mutex>
#include <thread>

#include "game/core/engine.h"

namespace TesselUtils {

/// Writes large files on worker threads, so that no frame waits for the disk. Its destruction waits
/// for them, which is how the app's end loses no write.
class BigFileTransfer : public Component {
 public:
  /// Called on the worker's thread, so it must leave the scene alone. True when the file is
  /// written.
  using OnWriteComplete = std::function<void(bool)>;

  ~BigFileTransfer() override { JoinWorkers(); }

  /// Replaces the file whole or not at all. An unfinished write to the same path is superseded, and
  /// its callback is never called.
  static void WriteAllBytesAsync(std::string data, const std::string& savePath,
                                 OnWriteComplete callback);
  /// Whether nothing is left of any write.
  bool Idle() const;

  static inline Static<Ref<BigFileTransfer>> instance;

 protected:
  void OnCreate() override;
  void OnDestroy() override { JoinWorkers(); }

 private:
  using Lock = std::unique_lock<std::mutex>;
  static constexpr bool log = false;

  /// Needs the lock held.
  void SaveDataThreaded(const std::string& savePath);
  void SaveDataTaskThreaded(const std::string& savePath);
  /// Takes the callback out of its pool, and lets go of the lock while it runs.
  void CallCB(const std::string& savePath, bool flag, Lock& lock);
  Task<> NowCheckForResourceUnload(std::string savePath);
  /// Waits for every worker, each of which waits for the one before it.
  void JoinWorkers();

  mutable std::mutex mutex_;  ///< Guards all below.
  std::map<std::string, std::shared_ptr<const std::string>> dataPool;
  /// A path's latest worker. It owns the one before, and begins when that has ended.
  std::map<std::string, std::thread> threadPool;
  std::map<std::string, bool> completedFlagPool;
  std::map<std::string, OnWriteComplete> callbackPool;
  /// A thread cannot join itself, so a finished worker waits here for the main thread.
  std::vector<std::thread> finished_;
};

}  // namespace TesselUtils
