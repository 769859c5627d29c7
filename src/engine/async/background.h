#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>

namespace engine {

/// Set when the result of work on another thread is no longer wanted.
using StopFlag = std::atomic<bool>;

/// Which of the device's threads take a piece of work.
enum class Priority {
  Normal,  ///< Soon, beside the game's own threads: what a scene waits for.
  Low,     ///< In turn, on threads below the game's: what may come whenever it comes.
};

struct WorkOptions {
  Priority priority = Priority::Normal;
  /// Whether letting go of the handle waits for the work to end. Work that does not wait must
  /// hold all that it touches, since it may end after its holder, or not before the app quits.
  bool waitAtLetGo = true;
};

/// Runs a piece of work on one of the device's threads: `Device::startWork`, or else a thread of
/// its own. The one way in which the engine and the ports get threads.
void StartWork(std::function<void()> work, Priority priority);

namespace detail {

/// What `Background` does that does not depend on the kind of its result.
class BackgroundRun {
 public:
  BackgroundRun() = default;
  BackgroundRun(std::function<void(const StopFlag&)> work, WorkOptions options);
  ~BackgroundRun();
  BackgroundRun(BackgroundRun&& other) noexcept = default;
  BackgroundRun& operator=(BackgroundRun&& other) noexcept;

  /// True with no work.
  bool Done() const;

 private:
  struct Shared;
  void LetGo();

  std::shared_ptr<Shared> shared_;
  bool waits_ = false;
};

}  // namespace detail

/// Work that the main thread starts and polls once a frame, on a thread that the device gives:
/// `Background<int> sum([](const StopFlag& stop) { ... });`, later `if (sum.Done()) sum.Take();`.
/// Letting go of it raises its flag, so the work looks at the flag between pieces; work that waits
/// for a thread and is let go never begins, and is waited for by nobody. What the work throws, of
/// whatever kind, is logged, and its result is the kind's empty value. The work must touch no state
/// of the engine.
template <class T>
class Background {
 public:
  /// No work: done at once, with the kind's empty value.
  Background() = default;
  explicit Background(std::function<T(const StopFlag&)> work, WorkOptions options = {})
      : result_(std::make_shared<std::optional<T>>()),
        run_([result = result_,
              work = std::move(work)](const StopFlag& stop) { result->emplace(work(stop)); },
             options) {}
  Background(Background&& other) noexcept = default;
  Background& operator=(Background&& other) noexcept = default;

  bool Done() const { return run_.Done(); }
  /// Once done, and once: a second take is a fault of the caller's, and throws.
  T Take() {
    if (!Done()) throw std::logic_error("Background work was taken before it was done");
    if (taken_) throw std::logic_error("Background work was taken twice");
    taken_ = true;
    return result_ && *result_ ? std::move(**result_) : T{};
  }

 private:
  // Written by the work before it is done, and read only after.
  std::shared_ptr<std::optional<T>> result_;
  // Let go of first, so that a waiting one waits before the result goes.
  detail::BackgroundRun run_;
  bool taken_ = false;
};

}  // namespace engine
