#pragma once

#include "game/core/game_utility.h"
#include "game/puzzle/base_handler.h"
#include "game/puzzle/hint.h"

/// The handler of an item whose place answers while it is held. `Id` tells the items apart, and
/// each kind of it has static events of its own.
template <class Id>
class AnnouncingHandler : public BaseHandler {
 public:
  void OnEndDrag(Object& caller) override {
    ActionGetOnEndDrag(caller);
    ActionOnEndDrag();
    HintTarget::Wait(false);
  }
  void OnLateEndDrag(Object& caller) override { ActionGetOnLateEndDrag(caller); }
  bool BadInteraction(Object&) override {
    ActionOnBadInteraction();
    return true;
  }
  bool SilentBadInteraction(Object& caller) override { return BadInteraction(caller); }

  static inline StaticEvent<Id> ActionOnStartDrag;
  static inline StaticEvent<> ActionOnEndDrag;
  static inline StaticEvent<Id> ActionOnInteraction;
  static inline StaticEvent<> ActionOnBadInteraction;

 protected:
  GameUtility::IAudioPlayer* audioPlayer = nullptr;
};
