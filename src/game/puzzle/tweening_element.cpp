/*
 * Tweens a target to its START or END look, with one tween for each channel that is switched on,
 * and reads a look back from the target; the member pointer chooses which of the two vectors is
 * used.
 */
#include "game/puzzle/tweening_element.h"

void TweeningElement::Describe(Fields& fields) {
  fields("target", target)("actPos", actPos)("actRot", actRot)("actScale", actScale)("ease", ease);
  fields("position", position)("rotation", rotation)("scale", scale);
}

// A timeShare of 0 makes the tweens zero seconds long, which is how SetStart and SetEnd jump.
TweeningElementTweens TweeningElement::Play(Vec3 DoVector::*look, float timeShare) const {
  TweeningElementTweens tweens;
  if (actPos) {
    tweens.position = TweenAnchoredPosition(*target, position.*look, position.duration * timeShare);
  }
  if (actRot) {
    tweens.rotation = TweenRotation(*target, (rotation.*look).z, rotation.duration * timeShare);
  }
  if (actScale) tweens.scale = TweenScale(*target, scale.*look, scale.duration * timeShare);
  for (const Tween& tween : {tweens.position, tweens.rotation, tweens.scale}) tween.SetEase(ease);
  return tweens;
}

void TweeningElement::Save(Vec3 DoVector::*look) {
  if (actPos) position.*look = {Vec2(target->anchoredPosition), 0};
  if (actRot) rotation.*look = {0, 0, WrapDegrees(target->WorldRotation())};
  if (actScale) scale.*look = target->scale;
}
