#pragma once

#include "game/core/game_utility.h"
#include "game/puzzle/base_handler.h"
#include "game/puzzle/hint.h"

/// An event whose listeners each spawn a routine, which the raiser does not wait for.
using AsyncHandle = StaticEvent<>;

/// The handler of a piece that is placed once. Each `Kind`, which is the deriving class, has static
/// events of its own.
template <class Kind>
class PlacingHandler : public BaseHandler {
 public:
  void Describe(Fields& fields) override {
    fields("startDragClip", startDragClip)("badInteractionClip", badInteractionClip);
    fields("interactionClip", interactionClip);
  }

  void OnStartDrag(Object& caller) override {
    ActionGetOnStartDrag(caller);
    HintTarget::Wait(true);
    audioPlayer = &GameUtility::GetAudioPlayer();
    Play(startDragClip);
  }
  void OnEndDrag(Object& caller) override {
    ActionGetOnEndDrag(caller);
    HintTarget::Wait(false);
  }
  void OnLateEndDrag(Object& caller) override { ActionGetOnLateEndDrag(caller); }

  bool Interaction(Object& caller, Object& callee) override {
    if (std::exchange(blocked, true)) return false;
    ActionOnInteraction();
    EventOnInteraction();
    HintTarget::RemoveTupleTarget({caller, callee});
    Settle(caller);
    Play(interactionClip);
    return true;
  }
  bool BadInteraction(Object&) override {
    ActionOnBadInteraction();
    EventOnBadInteraction();
    Play(badInteractionClip);
    return true;
  }
  bool SilentBadInteraction(Object&) override {
    EventOnBadInteraction();
    return true;
  }

  /// Also raised for a piece that was let go near its start.
  static inline AsyncHandle EventOnBadInteraction;
  static inline AsyncHandle EventOnInteraction;
  static inline StaticEvent<> ActionOnBadInteraction;
  static inline StaticEvent<> ActionOnInteraction;

 protected:
  /// After a right drop has been announced.
  virtual void Settle(Object& /*piece*/) {}

 private:
  void Play(const Asset<AudioClip>& clip) {
    if (audioPlayer) audioPlayer->PlayAudioClip2D(clip, 1, false);
  }

  Asset<AudioClip> startDragClip;
  Asset<AudioClip> badInteractionClip;
  Asset<AudioClip> interactionClip;
  GameUtility::IAudioPlayer* audioPlayer = nullptr;
  bool blocked = false;
};

class IGameElementActivator {
 public:
  /// Settles the placed piece on its place.
  virtual void Activate() = 0;

 protected:
  ~IGameElementActivator() = default;
};

/// Leaves a placed piece to the `IGameElementActivator` on it.
class HandlerWithActivator : public PlacingHandler<HandlerWithActivator> {
 protected:
  void Settle(Object& piece) override { piece.Get<IGameElementActivator>().Activate(); }
};
