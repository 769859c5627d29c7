/*
 * Moves a pressed item under its own object and puts it home at the late end of the drag. The map
 * previousParents keeps the home and whether the item is held: a press enters it as held, letting
 * go marks it released, and only a released item is put home and forgotten. OnUpdate drops entries
 * whose item or home is gone.
 */
#include "game/puzzle/z_order_handler.h"

#include "game/puzzle/base_handler.h"
#include "game/puzzle/drag_and_drop.h"

LUMO_COMPONENT(ZOrderHandler);

void ZOrderHandler::OnEnable() {
  Listen(BaseHandler::ActionGetOnStartDrag, this, &ZOrderHandler::MoveToZOrder);
  Listen(BaseHandler::ActionGetOnEndDrag, this, &ZOrderHandler::MoveBack);
  Listen(BaseHandler::ActionGetOnLateEndDrag, this, &ZOrderHandler::LateMoveBack);
}

void ZOrderHandler::OnUpdate() {
  std::erase_if(previousParents, [](const auto& away) {
    const auto& [item, home] = away;
    if (!item || !home.parent) return true;
    if (auto* drag = item->template Find<DragAndDropComponent>()) {
      drag->SetNewStartPosition(home.parent->WorldPosition());
    }
    return false;
  });
}

void ZOrderHandler::MoveToZOrder(Object& caller) {
  LateMoveBack(caller);
  // Still away only when it was pressed again before it was let go, and then its home stays.
  const auto away = previousParents.find(caller);
  // Without this check, the home of an item pressed twice would become this object, its parent at
  // that moment.
  const bool stillAway = away != previousParents.end() && away->second.parent;
  Lift(caller, {stillAway ? away->second.parent : Ref(caller.Parent()), true});
}

void ZOrderHandler::MoveBack(Object& caller) {
  // An item pressed before this listened has stayed where it was.
  const auto away = previousParents.find(caller);
  if (away != previousParents.end()) Lift(caller, {away->second.parent, false});
}

void ZOrderHandler::Lift(Object& caller, const Home& home) {
  caller.Get<DragAndDropComponent>().SetNewStartPosition(home.parent->WorldPosition());
  previousParents[caller] = home;
  caller.SetParent(&object());
}

void ZOrderHandler::LateMoveBack(Object& caller) {
  const auto away = previousParents.find(caller);
  // A held item is left alone, so a late end during a press does not take it from the finger.
  if (away == previousParents.end() || away->second.held) return;
  if (Object* home = away->second.parent.Get()) caller.SetParent(home);
  previousParents.erase(away);
}
