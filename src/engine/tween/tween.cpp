/*
 * Runs tweens and sequences from one list. The Tweener owns each state and a Tween only watches
 * it, so a handle turns false once its state has ended or is gone. Update advances the states
 * outside sequences, and a sequence advances its own steps, handing the time that one leaves over
 * to the next. Advance counts loops and AdvanceLoop plays within one.
 */
#include "engine/tween/tween.h"

#include <optional>

namespace engine {

// The constructor of Tween fills the first three members by position, so their order matters.
struct TweenState {
  Ref<Entity> target;
  float duration = 0;
  std::function<Tween::Apply()> begin;  ///< Empty in a sequence.
  std::vector<std::shared_ptr<TweenState>> steps;
  std::vector<Callback> onComplete;
  Ease ease = Ease::OutQuad;
  float delay = 0;
  int loops = 1;

  // Made once and kept by Rewind, so later loops and restarts play from the first start value.
  Tween::Apply apply;
  float elapsed = 0;
  std::size_t step = 0;
  int loopsDone = 0;
  bool inSequence = false;
  bool ended = false;

  bool Active() const { return !ended && target; }

  // Leaves its own loopsDone alone, since Advance is still counting with it, but resets that of
  // the steps, which play all their loops again.
  void Rewind() {
    elapsed = 0;
    step = 0;
    for (const auto& each : steps) {
      each->Rewind();
      each->loopsDone = 0;
      each->ended = false;
    }
  }

  /// Plays on within one loop. At its end, gives the seconds left over.
  std::optional<float> AdvanceLoop(float seconds) {
    elapsed += seconds;
    // The delay counts in the first loop only.
    const float played = elapsed - (loopsDone == 0 ? delay : 0);
    if (played < 0) return std::nullopt;
    if (!begin) {
      // Steps get only the time after the delay: with a delay of 0.5, 0.4 elapsed and an update of
      // 0.3, they get 0.2.
      std::optional<float> left = std::min(seconds, played);
      while (step < steps.size() && Active()) {
        // A step that is killed or has lost its target is passed over and uses no time. One still
        // running empties `left`, which tells the caller that this loop goes on.
        if (steps[step]->Active() && !(left = steps[step]->Advance(*left))) break;
        ++step;
      }
      return left;
    }
    if (!apply) apply = begin();
    // The tolerance stops rounding in the summed frames from costing one more frame. It also makes
    // a duration of 0 done at once, before the division by it.
    const bool done = played >= duration - 1e-5f;
    apply(done ? 1 : Eased(ease, played / duration));
    return done ? std::optional(std::max(played - duration, 0.0f)) : std::nullopt;
  }

  // Plays as many loops as fit: three loops of 0.2 given 0.5 seconds finish two and stand 0.1 into
  // the third.
  std::optional<float> Advance(float seconds) {
    while (const std::optional<float> left = AdvanceLoop(seconds)) {
      // The calls above may have killed the tween or destroyed its target, and then no callback
      // may run.
      if (!Active()) break;
      if (++loopsDone == loops) {
        // Set before the callbacks, so they see the tween as ended. They run from a copy of the
        // list, which they may thus add to.
        ended = true;
        for (const Callback& callback : std::vector(onComplete)) callback();
        return left;
      }
      Rewind();
      // Such a loop would hand back the same seconds without end, so it plays once per update.
      if (loops == Tween::kForever && *left >= seconds) break;  // A loop of no length.
      seconds = *left;
    }
    return std::nullopt;
  }
};

Tween::Tween(Entity& target, float seconds, std::function<Apply()> begin) {
  auto& tweens = TheTweener().tweens_;
  tweens.push_back(std::make_shared<TweenState>(target, seconds, std::move(begin)));
  state_ = tweens.back();
}

Tween Tween::Sequence(Entity& target) { return {target, 0, nullptr}; }

Tween::operator bool() const {
  const auto state = state_.lock();
  return state && state->Active();
}

Tween Tween::SetEase(Ease ease) const {
  if (const auto state = state_.lock()) state->ease = ease;
  return *this;
}

Tween Tween::SetDelay(float seconds) const {
  if (const auto state = state_.lock()) state->delay = seconds;
  return *this;
}

Tween Tween::SetLoops(int loops) const {
  // Any negative count means forever, and 0 counts as 1.
  if (const auto state = state_.lock()) state->loops = loops < 0 ? kForever : std::max(loops, 1);
  return *this;
}

Tween Tween::OnComplete(Callback callback) const {
  if (const auto state = state_.lock()) state->onComplete.push_back(std::move(callback));
  return *this;
}

Tween Tween::Append(const Tween& step) const {
  const auto state = state_.lock();
  const auto stepState = step.state_.lock();
  if (state && stepState) {
    // From here on the sequence alone advances the step. The Tweener drops it from its list after
    // the next update.
    stepState->inSequence = true;
    state->steps.push_back(stepState);
  }
  return *this;
}

void Tween::Kill() const {
  if (const auto state = state_.lock()) state->ended = true;
}

Wait Tween::operator co_await() const {
  return Until([tween = *this] { return !tween; });
}

void KillTweens(const Entity& target) {
  for (const auto& tween : TheTweener().tweens_) {
    if (tween->target.Get() == &target && !tween->inSequence) tween->ended = true;
  }
}

void RestartTweens(const Entity& target) {
  for (const auto& tween : TheTweener().tweens_) {
    if (tween->target.Get() != &target || !tween->Active()) continue;
    // Clearing loopsDone as well brings the delay back.
    tween->Rewind();
    tween->loopsDone = 0;
  }
}

void Tweener::Update(float seconds) {
  // One that a callback starts has its first update in the next frame.
  const std::size_t count = tweens_.size();
  // Goes by index because a callback may add a tween and so move the list's storage. The states
  // themselves stay where they are.
  for (std::size_t i = 0; i < count; ++i) {
    TweenState& tween = *tweens_[i];
    if (tween.Active() && !tween.inSequence) Guard(nullptr, [&] { tween.Advance(seconds); });
  }
  std::erase_if(tweens_, [](const auto& tween) { return !tween->Active() || tween->inSequence; });
}

// Empties the list before the states die, so a destructor that reaches the Tweener finds it empty.
void Tweener::Clear() { std::exchange(tweens_, {}).clear(); }

}  // namespace engine
