/*
 * Swaps the still picture for the skeleton animation and its sound when the puzzle ends, and
 * shifts and stretches one object on screens at least 2400 pixels wide.
 */
#include "game/puzzle/puzzle_picture.h"

#include "game/core/game_utility.h"

LUMO_COMPONENT(SkeletonHolder);
LUMO_COMPONENT(PrincessPuzzle);

void SkeletonHolder::Describe(Fields& fields) {
  fields("skeleton", skeleton)("action", action, AnimationOf(skeleton));
  fields("characterImage", characterImage)("clip", clip);
}

void SkeletonHolder::PlayAnimation() {
  if (characterImage) characterImage->object().SetActive(false);
  // Without a skeleton the still picture is hidden all the same, and no sound plays.
  if (!skeleton) return;
  skeleton->SetEnabled(true);
  GameUtility::PlayAudioClip2D(clip);
}

void PrincessPuzzle::OnStart() {
  constexpr float kWideScreen = 2400;
  if (ScreenPixels().x < kWideScreen) return;
  shower->scale = {shower->scale.x + additionalScale, shower->scale.y, 0};
  shower->SetLocalPosition({Vec2(shower->LocalPosition()) + Vec2(distanceToMove, 0), 0});
}
