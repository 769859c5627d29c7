#include "game/minigame/tap.h"

#include "game/core/game_utility.h"
#include "game/puzzle/hint.h"

LUMO_COMPONENT(StandartTapHandler);
LUMO_COMPONENT(TapComponent);

void BaseTapHandler::RemoveTarget(BaseTapAction& gameAction) {
  HintTarget::RemoveSingleTarget(gameAction.object());
  HintTarget::Wait(true);
}

void BaseTapHandler::EndOfAction(const Callback& unblocking) {
  unblocking();
  HintTarget::Wait(false);
}

void StandartTapHandler::Describe(Fields& fields) {
  // The shake of a wrong answer holds the next tap back until it ends.
  fields("answerType", answerType)("animValue", animValue)("duration", duration, kChildsWatch)(
      "loops", loops, Range{0, 5});
  fields("wrong", wrong);
}

bool StandartTapHandler::Interaction(BaseTapAction& gameAction, Callback unblocking) {
  if (gameAction.CheckTap()) {
    RemoveTarget(gameAction);
    ActionOnInteraction();
    gameAction.Tap(Bind([unblocking] { EndOfAction(unblocking); }));
    Destroy(this, 0.01f);
    return true;
  }
  ActionOnBadInteraction();
  animationUtility.WrongAnswer(answerType, gameAction.object(), animValue, duration, loops,
                               unblocking);
  if (wrong) GameUtility::PlayAudioClip2D(wrong);
  return false;
}

void TapComponent::Describe(Fields& fields) {
  fields("HandlerTemplate", HandlerTemplate);
  fields.Operation("Click", this, &TapComponent::Click);
}

void TapComponent::OnCreate() {
  handler = Instantiate(*HandlerTemplate, &object()).Held<BaseTapHandler>();
}

void TapComponent::Click() {
  if (std::exchange(*blocked, true)) return;
  // A refused tap's shake unblocks when it ends, and by then the lock may be a right tap's.
  const auto refused = std::make_shared<bool>(false);
  const Callback unblocking = Unowned([refused] {
    if (!*refused) blocked = false;
  });
  bool accepted = false;
  // A handler that fails must not leave the whole scene deaf.
  Guard(this, [&] {
    if (!myAction) myAction = object().Get<BaseTapAction>();
    if (handler) accepted = handler->Interaction(*myAction, unblocking);
  });
  if (accepted) return;
  blocked = false;
  *refused = true;
}
