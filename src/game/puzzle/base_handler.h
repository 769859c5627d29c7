#pragma once

#include <map>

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

/// Holds a dragged item on its own object, above the rest of the scene. It must have the world
/// scale of the items' parents, or their pulses would change their size.
class ZOrderHandler : public Component {
 public:
  void MoveToZOrder(Object& caller);
  void MoveBack(Object& caller);
  void LateMoveBack(Object& caller);

 protected:
  void OnEnable() override;
  /// A parent may move while its item is away, as the places of the puzzle's shelf do.
  void OnUpdate() override;
  void OnDisable() override { previousParents.clear(); }

 private:
  struct Home {
    Ref<Object> parent;
    bool held;
  };

  void Lift(Object& caller, const Home& home);

  std::map<Ref<Object>, Home> previousParents;
};
