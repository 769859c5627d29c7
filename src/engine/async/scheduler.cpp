/*
 * Each started routine is a fiber, held in `running_` while its coroutine executes and in
 * `waiting_` between resumptions. Awaiting a wait notes the suspended coroutine and its wait on
 * the innermost running fiber, and `ResumeDue` reads both to decide what goes on. Stopping a
 * routine only marks its fiber; the next pass of `ResumeDue` drops it, which destroys its frames.
 */
#include "engine/async/scheduler.h"

#include "engine/base/frame.h"
#include "engine/scene/callback.h"

namespace engine {

/// One routine: a task and the tasks that it awaits.
struct Fiber {
  std::shared_ptr<Component> owner;  // Declared first, so that it outlasts the task's locals.
  Task<> task;
  bool tied;
  bool ended = false;
  std::coroutine_handle<> next;
  const Wait* wait = nullptr;  ///< Lives in the suspended coroutine's frame.
};

// Built on a one-frame wait, so even 0 seconds resumes no earlier than the next frame.
Wait Seconds(float seconds, CancellationToken token) {
  Wait wait = Frames(1, std::move(token));
  wait.time_ = PlayTime() + seconds;
  return wait;
}

Wait Milliseconds(int milliseconds, CancellationToken token) {
  return Seconds(static_cast<float>(milliseconds) / 1000, std::move(token));
}

// Begun in frame 10, `Frames(3)` is due in frame 13; 0 or less counts as 1.
Wait Frames(int frames, CancellationToken token) {
  Wait wait;
  wait.frame_ = FrameNumber() + std::max(frames, 1);
  wait.token_ = std::move(token);
  return wait;
}

Wait NextFrame(CancellationToken token) { return Frames(1, std::move(token)); }

Wait EndOfFrame() {
  Wait wait;
  wait.atEndOfFrame_ = true;
  return wait;
}

Wait Until(std::function<bool()> condition) {
  Wait wait;
  wait.until_ = std::move(condition);
  return wait;
}

// All tasks start before the first is awaited, so waits of 2 s and 3 s take 3 s together. A
// routine that has already ended is passed without suspending.
Task<> WhenAll(std::vector<Task<>> tasks) {
  std::vector<Routine> routines;
  for (Task<>& task : tasks) routines.push_back(TheScheduler().StartBeside(std::move(task)));
  for (const Routine& routine : routines) co_await routine;
}

// `waiting` may belong to a task nested deep in the fiber's own, so resuming goes straight to the
// innermost coroutine.
void Wait::await_suspend(std::coroutine_handle<> waiting) const {
  Fiber& fiber = *TheScheduler().running_.back();
  fiber.next = waiting;
  fiber.wait = this;
}

bool Routine::Running() const {
  const auto fiber = fiber_.lock();
  return fiber && !fiber->ended;
}

void Routine::Stop() {
  if (const auto fiber = fiber_.lock()) fiber->ended = true;
}

Wait Routine::operator co_await() const {
  return Until([routine = *this] { return !routine.Running(); });
}

// Runs the task to its first wait before returning, so the routine may have ended already.
Routine Scheduler::Start(Task<> task, std::shared_ptr<Component> owner, bool tied) {
  const auto fiber = std::make_shared<Fiber>(std::move(owner), std::move(task), tied);
  fiber->next = fiber->task.frame_;
  Resume(fiber);
  return Routine(fiber);
}

Routine Scheduler::StartBeside(Task<> task) {
  return Start(std::move(task), running_.back()->owner, running_.back()->tied);
}

// Running fibers are marked too, since a routine may deactivate its own object: it runs on to its
// next wait and is then dropped. Slots are null while `ResumeDue` is under way.
void Scheduler::StopTiedTo(const Component& owner) {
  for (const auto* fibers : {&waiting_, &running_}) {
    for (const auto& fiber : *fibers) {
      if (fiber && fiber->tied && fiber->owner.get() == &owner) fiber->ended = true;
    }
  }
}

void Scheduler::Clear() { std::exchange(waiting_, {}).clear(); }

void Scheduler::Resume(const std::shared_ptr<Fiber>& fiber) {
  running_.push_back(fiber);
  fiber->next.resume();
  running_.pop_back();
  if (fiber->task.frame_.done()) {
    fiber->ended = true;
    // Rethrows, inside the guard, what the task threw and its promise kept.
    Guard(fiber->owner.get(), [&] { fiber->task.await_resume(); });
  } else {
    waiting_.push_back(fiber);
  }
}

void Scheduler::ResumeDue(bool endOfFrame) {
  // Frame times are floats: without this, six frames of 1/60 s could fall short of 100 ms.
  constexpr double kSlack = 1e-5;
  // Resumed fibers append themselves again, so the loop goes by index and stops at the old size: a
  // wait begun in this pass is first looked at in the next.
  const std::size_t begun = waiting_.size();
  for (std::size_t i = 0; i < begun; ++i) {
    Fiber& fiber = *waiting_[i];
    const Wait& wait = *fiber.wait;
    // Comes before the other tests, so a stopped routine goes in either pass and its condition is
    // not asked again.
    if (fiber.ended || wait.token_.Cancelled()) {
      std::exchange(waiting_[i], nullptr).reset();
      continue;
    }
    if (wait.atEndOfFrame_ != endOfFrame || FrameNumber() < wait.frame_) continue;
    if (PlayTime() + kSlack < wait.time_ || (wait.until_ && !wait.until_())) continue;
    Resume(std::exchange(waiting_[i], nullptr));
  }
  std::erase(waiting_, nullptr);
}

}  // namespace engine
