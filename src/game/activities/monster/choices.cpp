/*
 * Shows a row of buttons and waits for the one whose id is wanted. MonsterSubLevel::Init blocks
 * the buttons, registers the hint and brings them in one by one; each button sends its clicks back
 * to TryClickOnPart. A wrong click only shakes the button, while the right one fades the row and
 * asks the game for its next part.
 */
#include "game/activities/monster/choices.h"

#include "engine/ui/button.h"
#include "game/activities/monster/monster.h"
#include "game/core/tree_checks.h"

LUMO_COMPONENT(MonsterSubLevelElement);
LUMO_COMPONENT(MonsterSubLevel);

void MonsterSubLevelElement::Describe(Fields& fields) {
  fields("id", id).Check([this] { return CheckChild(object(), 1, "where the hint points"); });
}

void MonsterSubLevelElement::Init(MonsterSubLevel& subLevel, float duration) {
  SceneEvent& onClick = object().Get<Button>().onClick;
  // A row is initialised again for each ice cream, and without this one click would be reported
  // several times.
  onClick.RemoveAllListeners();
  // Not bound: the button would keep this component in memory for as long as it is kept itself.
  onClick.AddListener(Unowned([self = Ref(*this)] {
    if (self) self->SendClickOnMe();
  }));
  for (int i = 0; i < object().ChildCount(); ++i) {
    Object& child = object().Child(i);
    // The button stays blocked until a child's fade completes, so it ignores clicks while still
    // appearing.
    animationUtility.DoAppearColor(child, duration, false, Bind([this] { SetUnblocked(); }));
    animationUtility.DoJump(child, 20, duration, Ease::InOutSine);
    // exchange shrinks the child at once and returns its old scale as the tween's goal: a child at
    // 1 drops to 0.8 and grows back to 1.
    TweenScale(child, std::exchange(child.scale, child.scale * 0.8f), duration);
  }
  _subLevel = subLevel;
}

void MonsterSubLevelElement::SendClickOnMe() {
  if (!blocked) _subLevel->TryClickOnPart(id, *this);
}

Object* MonsterSubLevelElement::GetTransformIfIdEqual(int wanted) const {
  return wanted == id ? &object().Child(1) : nullptr;
}

void MonsterSubLevelElement::WrongAnimation(float angle, float /*duration*/) {
  animationUtility.WrongAnswer(TypeOfWrongAnswer::Rotate, object(), angle, 0.3f, 1);
}

void MonsterSubLevelElement::HideElement(float duration) {
  for (int i = 0; i < object().ChildCount(); ++i) {
    animationUtility.DoAppearColor(object().Child(i), duration, true);
  }
}

void MonsterSubLevel::Describe(Fields& fields) {
  fields("elements", elements)("angle", angle)("wrongDuration", wrongDuration, kChildsWatch);
  fields("rightDelay", rightDelay, kChildsWait)("hideDelay", hideDelay, kChildsWait)(
      "hideDuration", hideDuration, kChildsWatch);
  fields("wrong", wrong)("right", right);
}

void MonsterSubLevel::Init(MonsterMiniGame& miniGame, int id) {
  BlockAll();
  _miniGame = miniGame;
  current = id;
  for (const auto& element : elements) {
    if (Object* wanted = element->GetTransformIfIdEqual(id)) HintTarget::AddSingleTarget(*wanted);
  }
  Spawn(Appear());
}

void MonsterSubLevel::BlockAll() {
  for (const auto& element : elements) element->SetBlocked();
}

// Buttons start 300 ms apart, so a row of three begins at 0, 300 and 600 ms.
Task<> MonsterSubLevel::Appear() {
  for (const auto& element : elements) {
    element->Init(*this, wrongDuration);
    co_await Milliseconds(300);
  }
}

void MonsterSubLevel::TryClickOnPart(int id, MonsterSubLevelElement& subLevelElement) {
  // A wrong choice leaves the buttons unblocked, so the child can try again.
  if (!isEqualId(id)) {
    GameUtility::PlayAudioClip2D(wrong);
    subLevelElement.WrongAnimation(angle, wrongDuration);
    ActionOnBadInteraction();
    return;
  }
  BlockAll();
  HintTarget::Wait(true);
  HintTarget::RemoveSingleTarget(subLevelElement.GetTransformIfIdEqual(id));
  GameUtility::PlayAudioClip2D(right);
  subLevelElement.RightAnimation();
  Spawn(Leave());
}

// With the default delays the fade starts 300 ms after the choice and the next part comes 1000 ms
// later, just as long as the one-second fade. Hints resume last, after NextLevelPart has let the
// next row register its target.
Task<> MonsterSubLevel::Leave() {
  co_await Milliseconds(rightDelay);
  for (const auto& element : elements) element->HideElement(hideDuration);
  co_await Milliseconds(hideDelay);
  _miniGame->NextLevelPart();
  HintTarget::Wait(false);
}
