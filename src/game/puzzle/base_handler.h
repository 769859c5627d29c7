#pragma once

#include "game/core/engine.h"

/// Each answers whether it accepted the drop. `caller` is the item, `callee` its target.
class IInteractionHandler {
 public:
  virtual bool Interaction(Object& caller, Object& callee) = 0;
  virtual bool BadInteraction(Object& caller) = 0;
  /// Dropped near its start, and back there.
  virtual bool SilentBadInteraction(Object& caller) = 0;

 protected:
  ~IInteractionHandler() = default;
};

/// What a game does about a drag. Each item has its own, on a child object. The three drag
/// operations raise their static event first thing; `ZOrderHandler` depends on that.
class BaseHandler : public Component, public IInteractionHandler {
 public:
  virtual void OnStartDrag(Object& caller) = 0;
  virtual void OnEndDrag(Object& caller) = 0;
  /// The item is about to fly to its target, or has come back.
  virtual void OnLateEndDrag(Object& caller) = 0;

  static inline StaticEvent<Object&> ActionGetOnStartDrag;
  static inline StaticEvent<Object&> ActionGetOnEndDrag;
  static inline StaticEvent<Object&> ActionGetOnLateEndDrag;
};
