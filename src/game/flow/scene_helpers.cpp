/*
 * Registers three components and sets the loader's animator as that component is enabled, turning
 * it off when it is disabled.
 */
#include "game/flow/scene_helpers.h"

#include "game/flow/pack_routine.h"

LUMO_COMPONENT(SceneLoader);
LUMO_COMPONENT(SceneCleanerComponent);
LUMO_COMPONENT(AspecRatioController);

void SceneLoader::OnEnable() {
  animator->SetEnabled((*PackGameRoutineController::Component)->IsReturn());
}

void SceneLoader::OnDisable() {
  if (animator) animator->SetEnabled(false);
}
