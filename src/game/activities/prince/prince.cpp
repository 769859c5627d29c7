/*
 * Drives the climb: each accepted tap makes one jump, in which the scene slides down a storey, the
 * prince arcs onto a platform, and a special part moves there and back before the check for the
 * end. The game hears the handler's start event, announces the next platform and counts the jumps
 * in `current`. Init must come before the first jump, since it stores the position from which the
 * slides are measured. The prince's controller plays what the game asks for, and answers refused
 * taps by itself.
 */
#include "game/activities/prince/prince.h"

#include "game/activities/prince/flowers.h"
#include "game/activities/prince/platforms.h"
#include "game/puzzle/hint.h"

LUMO_COMPONENT(PrinceCharacterAnimationController);
LUMO_COMPONENT(PrinceMiniGame);

namespace {

constexpr float kStorey = 400;  ///< From one platform up to the next.

}  // namespace

void PrinceCharacterAnimationController::Describe(Fields& fields) {
  using Self = PrinceCharacterAnimationController;
  CharacterAnimationControllerParent::Describe(fields);
  const NameCheck animation = AnimationOf(uiSkeleton);
  fields("jump", jump, animation)("dragon_fly", dragon_fly, animation);
  fields("dragon_get_off", dragon_get_off, animation)("dragon_get_on", dragon_get_on, animation);
  fields("shadow_off", shadow_off, animation)("shadow_on", shadow_on, animation);
  fields.Operation("Jump", this, &Self::Jump);
  fields.Operation("DragonFly", this, &Self::DragonFly);
  fields.Operation("DragonGetOff", this, &Self::DragonGetOff);
  fields.Operation("DragonGetOn", this, &Self::DragonGetOn);
  fields.Operation("Final", this, &Self::Final);
  fields.Operation("ShadowOff", this, &Self::ShadowOff);
  fields.Operation("ShadowOn", this, &Self::ShadowOn);
}

void PrinceCharacterAnimationController::OnEnable() {
  Listen(PrinceHandler::ActionOnBadInteraction, this, &PrinceCharacterAnimationController::Wrong);
}

void PrinceMiniGame::Describe(Fields& fields) {
  fields("specialPart", specialPart)("princeParentObject", princeParentObject);
  fields("platforms", platforms)("offset", offset)("height", height)("duration", duration,
                                                                     kChildsWatch);
  fields("ease", ease)("arcPosT", arcPosT)("minigame", minigame)("backroundEase", backroundEase);
  fields.Operation("BlockPlatforms", this, &PrinceMiniGame::BlockPlatforms);
  fields.Operation("FinalPreparing", this, &PrinceMiniGame::FinalPreparing);
}

void PrinceMiniGame::OnEnable() {
  // The event is static, so this subscription does not depend on one handler object; each of those
  // is destroyed soon after it accepts a tap.
  Listen(PrinceHandler::ActionOnStartInteraction, this, &PrinceMiniGame::NextLevel);
}

void PrinceMiniGame::Init() {
  current = 0;
  start = minigame->anchoredPosition;
  for (const Ref<Object>& platform : platforms) HintTarget::AddSingleTarget(*platform);
  Prince();
  // No interaction has ended here. The event lifts the `blocked` that a scene may have set on its
  // platforms, so that the first tap is accepted.
  PrinceHandler::ActionOnEndInteraction();
}

PrinceCharacterAnimationController& PrinceMiniGame::Prince() {
  auto& prince = princeCharacterAnimationController;
  // The search runs once and its result is kept. The controller must sit below
  // `princeParentObject`, because the reference is used without a check.
  if (!prince) prince = princeParentObject->FindInChildren<PrinceCharacterAnimationController>();
  return *prince;
}

Task<> PrinceMiniGame::JumpToNext() {
  const int jump = current + 1;
  // The number of this jump is also the `_id` of the platform after it: jump 1 lands on
  // platforms[0] and names platform 1. With `start` at y 100, the scene goes to -300 on jump 1 and
  // to -700 on jump 2.
  PrinceHandler::CurrentId(jump);
  // Counted from the start, because the slide before this one may be only half done.
  TweenAnchoredPosition(*minigame, start - Vec2(0, kStorey * jump), duration + 0.5f)
      .SetEase(backroundEase);
  if (current == 0) Prince().ShadowOff();
  Prince().Jump();
  // `current` still has its old value here and so is the index of the landing platform. Advancing
  // it earlier would skip platforms[0] and run past the list on the last jump.
  animationUtility.ArcMovement(*princeParentObject, platforms.at(current)->LocalPosition() + offset,
                               height, duration, arcPosT, 10, ease);
  current = jump;
  // `duration` is in seconds, so 0.75 waits 750 ms, the length of the arc. The scene's slide goes
  // on for half a second more.
  co_await Milliseconds(static_cast<int>(duration * 1000));
  specialPart.DoEndTweens().position.OnComplete(Bind([this, jump] {
    specialPart.DoStartTweens().position.OnComplete(Bind([this, jump] {
      // A quick child has begun the next jump by now, and the end is left to that one.
      if (jump == current) Callback();
    }));
  }));
}

void PrinceMiniGame::Callback() {
  // Jumps count from 1, so with five platforms this holds back the end until the fifth landing.
  if (current != std::ssize(platforms)) return;
  Prince().Final();
  EndGameLevel();
}

void PrinceMiniGame::BlockPlatforms() { PrinceHandler::ActionBlock(); }

void PrinceMiniGame::FinalPreparing() {
  const auto slide = [this](Object& rect, Vec2 by) {
    TweenAnchoredPosition(rect, Vec2(rect.anchoredPosition) + by, 3.1f).SetEase(backroundEase);
  };
  // The distance comes from the number of platforms and not from `current`, which counts only on
  // the copy that played. With five platforms the scene rises 1985 and the prince's parent sinks
  // 2000, both from where they stand now.
  const auto storeys = static_cast<float>(platforms.size());
  if (const auto* princess = FindInScene<PrincessTag>()) princess->GetUiSkeleton().color = kWhite;
  slide(*minigame, {0, 397 * storeys});
  // Needs at least three platforms, as `at` throws beyond the list.
  for (int i = 0; i < 3; ++i) platforms.at(i)->SetActive(false);
  slide(*princeParentObject, {-350, -kStorey * storeys});
}
