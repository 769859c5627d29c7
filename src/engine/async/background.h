#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace engine {

/// Set when the result of work on another thread is no longer wanted.
using StopFlag = std::atomic<bool>;

namespace detail {

/// What `Background` does that does not depend on the kind of its result.
class BackgroundRun {
 public:
  explicit BackgroundRun(std::function<void(const StopFlag&)> work);
  ~BackgroundRun();
  BackgroundRun(const BackgroundRun&) = delete;
  BackgroundRun& operator=(const BackgroundRun&) = delete;

  bool Done() const;

 private:
  struct Shared;
  std::shared_ptr<Shared> shared_;
};

}  // namespace detail

/// Work that the main thread starts and polls once a frame, on a thread that `Device::startWork`
/// gives, or else on one of its own:
/// `Background<int> sum([](const StopFlag& stop) { ... });`, later `if (sum.Done()) sum.Take();`.
/// Letting go of it raises its flag and waits for the work to end, so the work looks at the flag
/// between pieces, which keeps that wait short. The work must touch no state of the engine.
template <class T>
class Background {
 public:
  explicit Background(std::function<T(const StopFlag&)> work)
      : result_(std::make_shared<std::optional<T>>()),
        run_([result = result_, work = std::move(work)](const StopFlag& stop) {
          result->emplace(work(stop));
        }) {}

  bool Done() const { return run_.Done(); }
  /// Once done, and once. The kind's empty value when the work threw.
  T Take() { return *result_ ? std::move(**result_) : T{}; }

 private:
  // Written by the work before it is done, and read only after.
  std::shared_ptr<std::optional<T>> result_;
  detail::BackgroundRun run_;
};

}  // namespace engine
