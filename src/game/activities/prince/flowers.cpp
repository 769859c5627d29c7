/*
 * Lets the prince collect flowers by coming near, and swaps the princess's skeleton when he gives
 * them. PrincePickUp::Watch polls the distance, plays the sound and then awaits Vanish, where each
 * kind of pick-up fades its images and sets off its sparks.
 */
#include "game/activities/prince/flowers.h"

#include <cmath>

#include "game/core/game_utility.h"
#include "game/core/tree_checks.h"

LUMO_COMPONENT(PrinceTag);
LUMO_COMPONENT(PrinceFlowerController);
LUMO_COMPONENT(PrinceBouqetController);
LUMO_COMPONENT(PrincessTag);
LUMO_COMPONENT(PrinceGivingFlowers);

namespace {

void VanishInSparks(Image& image, Particles& sparks) {
  TweenAlpha(image, 0, 0.1f);
  sparks.Play();
}

}  // namespace

// The prince is looked up once, after the initial frames. The loop ends at the first near look, so
// the pick-up happens once.
Task<> PrincePickUp::Watch() {
  co_await Frames(frame);
  if (const auto* tag = FindInScene<PrinceTag>()) prince = tag->object();
  while (!PrinceIsNear()) co_await Frames(6);
  GameUtility::PlayAudioClip2D(audioClip);
  co_await Vanish();
}

// Tests a square, not a circle, and ignores z. With distance 2, an offset of (1.5, 1.9) is near
// although it is about 2.4 long, while (0, 2) is not, since the comparison is strict.
bool PrincePickUp::PrinceIsNear() {
  const Vec3 between = object().WorldPosition() - prince->WorldPosition();
  x = std::abs(between.x);
  y = std::abs(between.y);
  return distance > x && distance > y;
}

void PrinceFlowerController::Describe(Fields& fields) {
  PrincePickUp::Describe(fields);
  fields.Check([this] {
    const std::string wrong = CheckCarries<Image>(object(), "the flower");
    return wrong.empty() ? CheckBelow<Particles>(object(), "its sparks") : wrong;
  });
}

void PrinceFlowerController::OnStart() {
  // Both references are fetched before the base starts Watch, which leads to Vanish using them.
  image = object().Get<Image>();
  particleSystem = object().FindInChildren<Particles>();
  PrincePickUp::OnStart();
}

Task<> PrinceFlowerController::Vanish() {
  VanishInSparks(*image, *particleSystem);
  co_return;
}

void PrinceBouqetController::Describe(Fields& fields) {
  PrincePickUp::Describe(fields);
  fields("images", images)("particleSystems", particleSystems);
  fields.Check([this]() -> std::string {
    // Vanish indexes both lists up to kParts, so the shorter one decides. Extra entries are
    // ignored.
    if (std::min(images.size(), particleSystems.size()) >= kParts) return {};
    return object().Path() + " needs " + std::to_string(kParts) + " images and sparks";
  });
}

// The parts go at 0, 100, 200 and 300 ms.
Task<> PrinceBouqetController::Vanish() {
  for (std::size_t i = 0; i < kParts; ++i) {
    VanishInSparks(*images.at(i), *particleSystems.at(i));
    co_await Milliseconds(100);
  }
}

void PrinceGivingFlowers::Describe(Fields& fields) {
  using Self = PrinceGivingFlowers;
  fields("oldSkeleton", oldSkeleton)("newSkeleton", newSkeleton)("princessFun", princessFun);
  fields.Operation("SwapPrincessSkeleton", this, &Self::SwapPrincessSkeleton);
  fields.Operation("PlayPrincessJumpSound", this, &Self::PlayPrincessJumpSound);
}

void PrinceGivingFlowers::SwapPrincessSkeleton() {
  oldSkeleton->object().SetActive(false);
  newSkeleton->object().SetActive(true);
  // Clears any tint the new skeleton still had.
  newSkeleton->color = kWhite;
}

void PrinceGivingFlowers::PlayPrincessJumpSound() { GameUtility::PlayAudioClip2D(princessFun); }
