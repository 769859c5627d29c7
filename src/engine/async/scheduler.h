#pragma once

#include <memory>
#include <vector>

#include "engine/async/waits.h"

namespace engine {

class Component;

/// Holds the waiting routines and resumes them in the order in which their waits began.
class Scheduler {
 public:
  /// `tied`: the routine stops when its owner's object is deactivated or the owner is destroyed.
  Routine Start(Task<> task, std::shared_ptr<Component> owner, bool tied);
  /// Starts a task with the owner and the tie of the running routine.
  Routine StartBeside(Task<> task);
  void StopTiedTo(const Component& owner);

  void ResumeWaits() { ResumeDue(false); }
  void ResumeEndOfFrameWaits() { ResumeDue(true); }
  void Clear();

 private:
  friend class Wait;
  void Resume(const std::shared_ptr<Fiber>& fiber);
  void ResumeDue(bool endOfFrame);

  std::vector<std::shared_ptr<Fiber>> waiting_;
  std::vector<std::shared_ptr<Fiber>> running_;  ///< Innermost last.
};

Scheduler& TheScheduler();

}  // namespace engine
