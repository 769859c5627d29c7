/*
 * Passes presses of the back key to `OnBackButtonClicked`, from a single handler that is kept
 * across scene loads.
 */
#include "game/core/back_key.h"

#include "engine/ui/pointer.h"
#include "game/core/scene_transition.h"

namespace Velmora::tessel_utils::BackButton {

LUMO_COMPONENT(EscapeButtonClickHandler);

void EscapeButtonClickHandler::OnCreate() {
  if (*_instance) {
    Destroy(object());
  } else {
    _instance = this;
  }
  object().KeepAcrossScenes();
}

void EscapeButtonClickHandler::OnUpdate() {
  *_frameCounter += FrameTime();
  if (!ThePointer().BackKeyWentDown() || !EventSystem::AnyEnabled()) return;
  // The counter sums frame times, so presses within `FrameDelta` of the last accepted one are
  // dropped, not kept for later.
  if (*_frameCounter <= FrameDelta || TesselUtils::SceneTransition::IsChangingScene()) return;
  OnBackButtonClicked();
  _frameCounter = 0;
}

}  // namespace Velmora::tessel_utils::BackButton
