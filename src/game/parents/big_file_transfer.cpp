/*
 * Writes files on worker threads, one chain of threads per path. Under a single mutex, a request
 * puts its bytes, a false flag and its callback into pools keyed by path, and starts a worker that
 * first joins the path's previous one. The worker writes without the lock, calls back and, if it
 * is still the path's latest, parks its thread in finished_ and sets the flag. A routine that
 * looks once a frame sees the flag, joins the parked threads and unloads unused assets. OnCreate
 * must have set instance before the first request.
 */
#include "game/parents/big_file_transfer.h"

#include <filesystem>

#include "engine/services/files.h"

namespace TesselUtils {

LUMO_COMPONENT(BigFileTransfer);

namespace {

constexpr char kObjectName[] = "BigFileTransfer1";

void JoinAll(std::vector<std::thread> workers) {
  for (std::thread& worker : workers) worker.join();
}

bool Write(const std::string& path, const std::string& bytes) {
  const std::error_code error = FolderExists(std::filesystem::path(path).parent_path() / ".")
                                    ? ReplaceFile(path, bytes)
                                    : std::make_error_code(std::errc::no_such_file_or_directory);
  if (error) Log("Cannot write " + path + ": " + error.message());
  return !error;
}

}  // namespace

void BigFileTransfer::OnCreate() {
  if (!FindObject(kObjectName)) {
    object().KeepAcrossScenes();
    object().name = kObjectName;
  }
  instance = this;
}

void BigFileTransfer::WriteAllBytesAsync(std::string data, const std::string& savePath,
                                         OnWriteComplete callback) {
  BigFileTransfer& self = **instance;
  {
    const Lock lock(self.mutex_);
    self.dataPool[savePath] = std::make_shared<const std::string>(std::move(data));
    self.completedFlagPool[savePath] = false;
    self.callbackPool[savePath] = std::move(callback);
    // Started with the lock held, so the worker cannot look into the pools before its own thread
    // is stored there.
    self.SaveDataThreaded(savePath);
  }
  self.StartRoutine(self.NowCheckForResourceUnload(savePath));
}

bool BigFileTransfer::Idle() const {
  const Lock lock(mutex_);
  return dataPool.empty() && threadPool.empty() && completedFlagPool.empty() &&
         callbackPool.empty();
}

void BigFileTransfer::SaveDataThreaded(const std::string& savePath) {
  if (log) Log("Writing " + savePath);
  std::thread& worker = threadPool[savePath];
  // The old thread is moved out before the new one is assigned, as assigning to a joinable
  // std::thread ends the program. For a path's first write, earlier is empty, hence the check
  // before the join.
  worker = std::thread([this, savePath, earlier = std::move(worker)]() mutable {
    if (earlier.joinable()) earlier.join();
    SaveDataTaskThreaded(savePath);
  });
}

void BigFileTransfer::SaveDataTaskThreaded(const std::string& savePath) {
  Lock lock(mutex_);
  if (dataPool.contains(savePath)) {
    // Sharing the pointer keeps the bytes alive without the lock. Its address also tells a newer
    // request apart, even one with equal bytes.
    const auto data = dataPool.at(savePath);
    lock.unlock();
    const bool written = Write(savePath, *data);
    lock.lock();
    // Data that came meanwhile, and its callback, are the next worker's.
    if (dataPool.at(savePath) != data) return;
    dataPool.erase(savePath);
    CallCB(savePath, written, lock);
  } else {
    // Reached when the worker before began late, found this request's bytes in the pool, wrote
    // them and took the callback. Nothing is left to call then.
    CallCB(savePath, false, lock);
    Log("Data Not Saved");
  }

  const auto latest = threadPool.find(savePath);
  // Not the latest when a newer worker owns this thread, and not found when JoinWorkers has taken
  // it. In both cases somebody else joins it.
  if (latest == threadPool.end() || latest->second.get_id() != std::this_thread::get_id()) return;
  finished_.push_back(std::move(latest->second));
  threadPool.erase(latest);
  completedFlagPool[savePath] = true;
}

void BigFileTransfer::CallCB(const std::string& savePath, bool flag, Lock& lock) {
  const auto entry = callbackPool.extract(savePath);
  if (!entry || !entry.mapped()) return;
  // The mutex is not recursive: a callback that asked Idle would otherwise wait for its own
  // thread.
  lock.unlock();
  try {
    entry.mapped()(flag);
  } catch (const std::exception& error) {
    LogError("After writing " + savePath + ": " + error.what());
  }
  lock.lock();
}

Task<> BigFileTransfer::NowCheckForResourceUnload(std::string savePath) {
  while (true) {
    co_await NextFrame();
    const Lock lock(mutex_);
    const auto flag = completedFlagPool.find(savePath);
    // Two requests for one path start two routines. The first to see the flag takes it, and the
    // other ends here.
    if (flag == completedFlagPool.end()) co_return;
    if (!flag->second) continue;
    completedFlagPool.erase(flag);
    // They have let go of the lock, and so have nothing left to do.
    JoinAll(std::exchange(finished_, {}));
    break;
  }
  UnloadUnusedAssets();
}

void BigFileTransfer::JoinWorkers() {
  Lock lock(mutex_);
  // With the pools emptied, workers leave their threads to this call, and a second call finds
  // nothing to join.
  auto running = std::exchange(threadPool, {});
  auto finished = std::exchange(finished_, {});
  // The workers need the lock to end.
  lock.unlock();
  for (auto& [path, worker] : running) worker.join();
  JoinAll(std::move(finished));
}

}  // namespace TesselUtils
