/*
 * Drives the saucer's hatch around each pair and the farewell of a shape that has been placed. The
 * controller's two overridden steps both run MoveDoor, each with its own trigger and delays. The
 * activator places the shape, swells it, and from the end of that tween goes on to Vanish.
 */
#include "game/activities/alien/alien.h"

#include "game/puzzle/drag_and_drop.h"

LUMO_COMPONENT(AlienMiniGame);
LUMO_COMPONENT(AlienGamePairController);
LUMO_COMPONENT(AlienHandler);
LUMO_COMPONENT(AlienGameElementActivator);

void AlienGamePairController::Describe(Fields& fields) {
  MiniGamePairController::Describe(fields);
  fields("animator", animator)("delayBefore", delayBefore, kChildsWait)("delayAfter", delayAfter,
                                                                        kChildsWait);
  fields("delayBeforeNext", delayBeforeNext, kChildsWait)("delayAfterNext", delayAfterNext,
                                                          kChildsWait);
}

Task<> AlienGamePairController::MoveDoor(int before, std::string trigger, int after) {
  // The first wait holds the door back; the second keeps the task unfinished while it moves. With
  // the defaults of 500, a step takes a second.
  co_await Milliseconds(before);
  animator->SetTrigger(trigger);
  co_await Milliseconds(after);
}

void AlienGameElementActivator::Describe(Fields& fields) {
  PairPieceActivator::Describe(fields);
  fields("duration", duration, kChildsWatch)("targetGraphic", targetGraphic);
}

void AlienGameElementActivator::Activate() {
  Place(object().Get<DragAndDropComponent>().GetBaseHandler().object());
  TweenScale(object(), 1.1f, duration * 0.2f).SetEase(Ease::OutBack).OnComplete(Bind([this] {
    Vanish();
  }));
}

void AlienGameElementActivator::Vanish() {
  TweenScale(object(), 0, duration).SetEase(Ease::OutBack);
  // The fade ends before the shrinking: with a duration of 0.5, they take 0.4 and 0.5 seconds.
  TweenAlpha(*targetGraphic, 0, duration * 0.8f);
  HintTarget::Wait(false);
  Destroy(this);
}
