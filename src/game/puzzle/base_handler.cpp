/*
 * Moves a dragged item under this object and returns it to its own parent when the drag is finally
 * over. It works through the static events of BaseHandler: start lifts the item, end keeps it
 * lifted for the flight, and late end puts it back. The homes are kept in previousParents.
 */
#include "game/puzzle/base_handler.h"

#include "game/puzzle/drag_and_drop.h"

LUMO_COMPONENT(ZOrderHandler);

void ZOrderHandler::OnEnable() {
  Listen(BaseHandler::ActionGetOnStartDrag, this, &ZOrderHandler::MoveToZOrder);
  Listen(BaseHandler::ActionGetOnEndDrag, this, &ZOrderHandler::MoveBack);
  Listen(BaseHandler::ActionGetOnLateEndDrag, this, &ZOrderHandler::LateMoveBack);
}

void ZOrderHandler::OnUpdate() {
  // The home may move during a drag or a flight, so the return point is refreshed every frame.
  for (const auto& [item, home] : previousParents) {
    auto* drag = item && home.parent ? item->Find<DragAndDropComponent>() : nullptr;
    if (drag) drag->SetNewStartPosition(home.parent->WorldPosition());
  }
}

void ZOrderHandler::MoveToZOrder(Object& caller) {
  // An item caught on its way back still hangs under this object. It goes home first, or this
  // object would be recorded as its home.
  LateMoveBack(caller);
  Lift(caller, {caller.Parent(), true});
}

void ZOrderHandler::MoveBack(Object& caller) {
  // The item stays lifted for its flight; only the held mark is dropped. Without an earlier start
  // of the drag, at() throws.
  Lift(caller, {previousParents.at(caller).parent, false});
}

void ZOrderHandler::Lift(Object& caller, const Home& home) {
  caller.Get<DragAndDropComponent>().SetNewStartPosition(home.parent->WorldPosition());
  previousParents[caller] = home;
  caller.SetParent(&object());
}

void ZOrderHandler::LateMoveBack(Object& caller) {
  const auto home = previousParents.find(caller);
  // A press that cuts a return short is followed by the late end of that old flight. The held mark
  // keeps the item lifted then.
  if (home != previousParents.end() && !home->second.held) caller.SetParent(&*home->second.parent);
}
