#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/async/waits.h"
#include "engine/scene/callback.h"
#include "engine/scene/ref.h"
#include "engine/tween/ease.h"

namespace engine {

struct TweenState;

/// A handle on a tween or a sequence, false once that has ended. All operations on an ended or
/// empty handle do nothing. Awaiting it waits for its end.
class Tween {
 public:
  /// Sets the value for a progress from 0 to 1, already eased.
  using Apply = std::function<void(float)>;
  static constexpr int kForever = -1;

  Tween() = default;
  /// `begin` is called at the first update, and reads the start value. The tween dies with
  /// `target`, and calls neither function after that.
  Tween(Entity& target, float seconds, std::function<Apply()> begin);
  /// An empty sequence, to be filled by `Append`.
  static Tween Sequence(Entity& target);

  explicit operator bool() const;
  Tween SetEase(Ease ease) const;
  Tween SetDelay(float seconds) const;
  /// How many times it plays in all.
  Tween SetLoops(int loops) const;
  /// Callbacks run in the order added; never for a tween that was killed.
  Tween OnComplete(Callback callback) const;
  /// Takes over a tween just made, to play after the steps appended so far.
  Tween Append(const Tween& step) const;
  void Kill() const;
  Wait operator co_await() const;

 private:
  friend class Tweener;
  std::weak_ptr<TweenState> state_;
};

/// Stops the tweens of an object or a component where they are.
void KillTweens(const Entity& target);
/// Plays them again from their start values, delays included.
void RestartTweens(const Entity& target);

/// Holds the running tweens and updates them in the order made.
class Tweener {
 public:
  void Update(float seconds);
  void Clear();

 private:
  friend class Tween;
  friend void KillTweens(const Entity&);
  friend void RestartTweens(const Entity&);
  std::vector<std::shared_ptr<TweenState>> tweens_;
};

Tweener& TheTweener();

}  // namespace engine
