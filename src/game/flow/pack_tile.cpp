/*
 * Moves the tiles by their place on the screen, has the middle character greet, and hands out
 * skeletons by their data. `HiAnimationFixer` asks `Scroll` for the middle tile and calls its
 * `PackBlockAnimation`, which plays the greeting once and then loops the second animation.
 */
#include "game/flow/pack_tile.h"

#include <algorithm>
#include <cmath>

#include "game/core/game_utility.h"
#include "game/core/tree_checks.h"
#include "game/flow/pack_carousel.h"

LUMO_COMPONENT(PackBoxAnimation);
LUMO_COMPONENT(PackBlockAnimation);
LUMO_COMPONENT(HiAnimationFixer);
LUMO_COMPONENT(PackListBox);
LUMO_COMPONENT(SkeletonsHolder);

void PackBoxAnimation::Describe(Fields& fields) {
  fields("SkeletonParent", SkeletonParent)("Name", Name)("Background", Background);
  fields("Center", Center)("ColorDistance", ColorDistance)("AngleSpeed", AngleSpeed);
  fields("YAngleSpeed", YAngleSpeed)("skeletonSpeed", skeletonSpeed)("divider", divider);
  fields("Centred", Centred)("Distant", Distant)("curve", curve)("NameRect", NameRect);
  fields("skeletonChild", skeletonChild)("scroll", scroll);
  // `OnUpdate` reaches for this child every frame, so the tree must have it.
  fields.Check([this] {
    return SkeletonParent ? CheckChild(*SkeletonParent, 0, "the character, kept upright") : "";
  });
}

void PackBoxAnimation::OnCreate() {
  BaseRect = object();
  BackgroundRect = Background->object();
}

void PackBoxAnimation::OnUpdate() {
  constexpr float kCurveReach = 0.4f;  // Of `divider`.
  const float x = BaseRect->WorldPosition().x;
  const float distance = std::abs(x / divider);
  // With `divider` 1000 and x 250, the distance is 0.25 and the scale 0.75; the curve below is
  // read at 0.25 / 0.4 = 0.625.
  BaseRect->scale = Vec3(1 - distance);

  const float tilt = AngleSpeed * (x + BaseRect->anchoredPosition.y * YAngleSpeed);
  BackgroundRect->SetWorldRotation(-tilt);
  NameRect->SetWorldRotation(tilt);
  SkeletonParent->SetWorldRotation(tilt * skeletonSpeed * curve.Evaluate(distance / kCurveReach));
  SkeletonParent->Child(0).rotation = 0;

  // The cap keeps the mix from running past `Distant`: at 0.0025 a unit, it is reached 400 units
  // out on either side.
  Name->color = glm::mix(Centred, Distant, std::min(std::abs(ColorDistance * x), 1.0f));
}

void PackBlockAnimation::Describe(Fields& fields) {
  fields("graphic", graphic)("skeletalAnimation", skeletalAnimation, AnimationOf(graphic));
  fields("greetingSound", greetingSound);
}

void PackBlockAnimation::GreetingsAnimation() {
  // `skeletalAnimation` needs two names, as `at` throws otherwise: the first is read here, the
  // second when the greeting completes.
  graphic->State()
      .SetAnimation(0, skeletalAnimation.at(0), false)
      ->OnComplete(Bind([this](TrackEntry& entry) { StepGreetingsComplete(entry); }));
  if (greetingSound) GameUtility::PlayAudioClip2D(greetingSound, false);
}

void PackBlockAnimation::StepGreetingsComplete(TrackEntry&) {
  graphic->State().SetAnimation(0, skeletalAnimation.at(1), true);
}

void HiAnimationFixer::OnStart() {
  GetComponenter();
  StartRoutine(PlayGreetAnimation());
}

void HiAnimationFixer::OnPointerReleased(const PointerEvent&) {
  GetComponenter();
  // `Scroll` reports a level change for a second after a click, and a release in that time starts
  // no greeting.
  if (isClickable && !object().Get<Scroll>().LevelChangeCalled()) {
    StartRoutine(PlayGreetAnimation());
  }
}

void HiAnimationFixer::GetComponenter() {
  packBlockAnimation = object().Get<Scroll>().CurrentObject().Get<PackBlockAnimation>();
}

Task<> HiAnimationFixer::PlayGreetAnimation() {
  // Releases are ignored until both waits are over, about two seconds, so greetings do not pile
  // up. The tile is read after the first wait, so a drag that ends meanwhile moves the greeting to
  // the new middle tile.
  isClickable = false;
  co_await Seconds(1);
  packBlockAnimation->GreetingsAnimation();
  co_await Seconds(1);
  isClickable = true;
}

void SkeletonsHolder::OnCreate() {
  for (const Ref<UiSkeleton>& skeleton : UiSkeletons) {
    // For two skeletons with the same data the later one is found, though both are switched off.
    SkeletonsDictionary[skeleton->GetData()] = skeleton->object();
    UiSkeletonsDictionary[skeleton->GetData()] = skeleton;
    skeleton->object().SetActive(false);
  }
}

Object& SkeletonsHolder::GetSkeletonRect(const Asset<SkeletonData>& data) {
  Object& rect = *SkeletonsDictionary.at(data);
  rect.SetActive(true);
  return rect;
}

UiSkeleton& SkeletonsHolder::GetSkeleton(const Asset<SkeletonData>& data) const {
  return *UiSkeletonsDictionary.at(data);
}

void SkeletonsHolder::Clean() {
  for (const Ref<UiSkeleton>& skeleton : UiSkeletons) Destroy(skeleton.Get());
}
