#pragma once

#include <map>

#include "game/core/engine.h"

/// Holds a dragged item on its own object, above the rest of the scene. It must have the world
/// scale of the items' parents, or their pulses would change their size.
///
/// It owns an item from its press until the item is back in the parent that it was pressed in
/// (its home): held while the finger is on it, then released, on its way back or about to fly to
/// its target. Only then does it move the item, and meanwhile it keeps the item's start on its
/// home, which may move, as the places of the puzzle's shelf do. Once the item is home again, or
/// either of them is destroyed, it forgets it.
class ZOrderHandler : public Component {
 public:
  /// Pressed: lifts the item, first putting it home if a press caught it on its way back.
  void MoveToZOrder(Object& caller);
  /// Let go: it stays lifted until its late end. Nothing for an item that this does not hold.
  void MoveBack(Object& caller);
  /// About to fly to its target, or back at its start: puts a released item home.
  void LateMoveBack(Object& caller);

 protected:
  void OnEnable() override;
  void OnUpdate() override;
  void OnDisable() override { previousParents.clear(); }

 private:
  struct Home {
    Ref<Object> parent;
    bool held;
  };

  void Lift(Object& caller, const Home& home);

  /// The items away from home.
  std::map<Ref<Object>, Home> previousParents;
};
