/*
 * Flies a tapped treasure into its holder and lets the pirate react to taps, the cloud and the end
 * of the game.
 */
#include "game/activities/pirate/pirate.h"

LUMO_COMPONENT(PirateTapAction);
LUMO_COMPONENT(PirateMiniGame);
LUMO_COMPONENT(PirateCharacterAnimationController);

void PirateTapAction::Describe(Fields& fields) {
  StandardCloudTapAction::Describe(fields);
  fields("shadow", shadow)("holder", holder)("height", height)("duration", duration, kChildsWatch);
  fields("arcPosT", arcPosT)("resolution", resolution)("clicked", clicked);
}

void PirateTapAction::TapAction(Callback callback) {
  GameUtility::PlayAudioClip2D(clicked);
  // Removed before the flight starts; InitAnimation has looked it up earlier.
  Destroy(eventTrigger.Get());
  if (shadow) TweenAlpha(*shadow, 0, duration);
  // Reparented before the flight, whose goal is Vec3(0). The shadow may be unset, but the holder
  // may not.
  object().SetParent(&*holder);
  TweenScale(object(), object().scale * 0.7f, duration);
  // The callback goes to the flight alone, not to the fade or the shrinking, though all share one
  // duration.
  animationUtility.ArcMovement(object(), Vec3(0), height, duration, arcPosT, resolution,
                               Ease::Linear, std::move(callback));
}

void PirateCharacterAnimationController::OnEnable() {
  using Self = PirateCharacterAnimationController;
  Listen(StandartTapHandler::ActionOnBadInteraction, this, &Self::Wrong);
  Listen(StandartTapHandler::ActionOnInteraction, this, &Self::RandomFunAnim);
  Listen(MiniGameLogicElement::ActionOnEndGameLevel, this, &Self::Fun);
  Listen(MiniGameCloudTapLogicElementBase::ActionLoadCloud, this, &Self::Wait);
}
