#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/async/task.h"

namespace engine {

/// Observes a cancellation and cannot request one. An empty token is never cancelled.
class CancellationToken {
 public:
  bool Cancelled() const { return flag_ && *flag_; }

 private:
  friend class CancellationSource;
  std::shared_ptr<const bool> flag_;
};

class CancellationSource {
 public:
  void Cancel() { *flag_ = true; }
  bool Cancelled() const { return *flag_; }
  /// Cancels the tokens handed out so far and starts afresh.
  void Renew() {
    Cancel();
    *this = {};
  }
  CancellationToken Token() const {
    CancellationToken token;
    token.flag_ = flag_;
    return token;
  }

 private:
  std::shared_ptr<bool> flag_ = std::make_shared<bool>(false);
};

/// Something to `co_await`. A wait whose token is cancelled ends its whole routine, quietly.
class [[nodiscard]] Wait {
 public:
  bool await_ready() const { return until_ && !token_.Cancelled() && until_(); }
  void await_suspend(std::coroutine_handle<> waiting) const;
  void await_resume() const {}

 private:
  friend class Scheduler;
  friend Wait Seconds(float, CancellationToken);
  friend Wait Frames(int, CancellationToken);
  friend Wait EndOfFrame();
  friend Wait Until(std::function<bool()>);
  Wait() {}

  double time_ = 0;
  std::int64_t frame_ = 0;
  bool atEndOfFrame_ = false;
  std::function<bool()> until_;
  CancellationToken token_;
};

/// A timed or frame wait neither counts nor resumes in the frame that began it.
Wait Seconds(float seconds, CancellationToken token = CancellationToken());
Wait Milliseconds(int milliseconds, CancellationToken token = CancellationToken());
Wait Frames(int frames, CancellationToken token = CancellationToken());
Wait NextFrame(CancellationToken token = CancellationToken());
/// After this frame's tweens and animations, before it is drawn.
Wait EndOfFrame();
/// Asks at once and then in every frame. For building awaitables; in a routine, loop on
/// `NextFrame`.
Wait Until(std::function<bool()> condition);
/// Runs the tasks side by side, as part of the awaiting routine.
Task<> WhenAll(std::vector<Task<>> tasks);

struct Fiber;

/// A started routine. Awaiting it waits for its end, however that comes.
class Routine {
 public:
  Routine() = default;
  explicit Routine(std::weak_ptr<Fiber> fiber) : fiber_(std::move(fiber)) {}

  bool Running() const;
  void Stop();
  Wait operator co_await() const;

 private:
  std::weak_ptr<Fiber> fiber_;
};

}  // namespace engine
