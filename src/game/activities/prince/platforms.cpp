/*
 * Carries one tap on a platform from acceptance to completion. PrinceHandler asks the platform's
 * CheckTap, where true means refusal, then broadcasts the start and the block before it runs the
 * tap action, whose callback broadcasts the end. Platforms learn from these static events when
 * they are shut and which `_id` may go next.
 */
#include "game/activities/prince/platforms.h"

#include "game/core/game_utility.h"
#include "game/core/tree_checks.h"

LUMO_COMPONENT(PrinceHandler);
LUMO_COMPONENT(PrincePlatformAnimation);
LUMO_COMPONENT(PrincePlatformTapAction);

bool PrinceHandler::Interaction(BaseTapAction& gameAction, Callback unblocking) {
  const bool refused = gameAction.CheckTap();
  if (refused) {
    ActionOnBadInteraction();
    GameUtility::PlayAudioClip2D(wrong);
    return false;
  }
  ActionOnStartInteraction();
  ActionBlock();
  // The lambda captures the platform and not `this`: the handler's object is destroyed 0.01 s
  // after the tap, which can be sooner than the platform's delays run out.
  const Callback unblocking2 = Bind([platform = Ref(gameAction), unblocking] {
    RemoveTarget(*platform);
    ActionOnEndInteraction();
    EndOfAction(unblocking);
    Destroy(platform->object().Find<TapComponent>());
  });
  gameAction.Tap(unblocking2);
  Destroy(object(), 0.01f);
  return true;
}

Task<> PrincePlatformAnimation::Enter() {
  co_await Milliseconds(delayInitTime);
  if (!Alive()) co_return;
  for (TweeningElement& part : parts) part.target = object();
  parts.at(0).DoEndTweens().position.OnComplete(Bind([this] { blocked = false; }));
}

Task<> PrincePlatformAnimation::Press() {
  while (blocked && Alive()) co_await NextFrame();
  blocked = true;
  // The return starts only when the press has reached its end look, and `blocked` drops after
  // both, so a Press that came meanwhile waits frame by frame for the whole bounce.
  parts.at(1).DoEndTweens().position.OnComplete(Bind(
      [this] { parts[1].DoStartTweens().position.OnComplete(Bind([this] { blocked = false; })); }));
}

void PrincePlatformTapAction::Describe(Fields& fields) {
  fields("blocked", blocked)("delayBeforeAnimation", delayBeforeAnimation, kChildsWait);
  fields("delayAfterAnimation", delayAfterAnimation, kChildsWait)("_id", _id);
  fields.Check([this] { return CheckBelow<PrincePlatformAnimation>(object(), "its bounce"); });
}

void PrincePlatformTapAction::OnEnable() {
  using Self = PrincePlatformTapAction;
  // The platform with `_id` 0 is open first; the first jump then announces 1.
  cur = 0;
  animation = object().FindInChildren<PrincePlatformAnimation>();
  Listen(PrinceHandler::ActionBlock, this, &Self::SetBlocked);
  Listen(PrinceHandler::ActionOnEndInteraction, this, &Self::SetUnblocked);
  Listen(PrinceHandler::CurrentId, this, &Self::UpdateCurrentId);
}

// Play does not wait for the bounce. With delays of 200 and 300 the callback comes after 500 ms,
// however long the bounce lasts.
Task<> PrincePlatformTapAction::Press(Callback unblocking) {
  co_await Milliseconds(delayBeforeAnimation);
  animation->Play();
  co_await Milliseconds(delayAfterAnimation);
  unblocking();
}
