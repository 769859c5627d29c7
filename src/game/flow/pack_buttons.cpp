/*
 * Takes the player from a pack's game back to a menu scene, on to the next pack, or into a
 * restart. Both ways back ask for the transition first and tell the pack controller only once it
 * is accepted. The back key borrows the scene's menu button, so both leave in the same way.
 */
#include "game/flow/pack_buttons.h"

#include "game/core/back_key.h"
#include "game/flow/pack_routine.h"

using TesselUtils::SceneTransition;
using Velmora::tessel_utils::BackButton::EscapeButtonClickHandler;

LUMO_COMPONENT(ButtonToMenuHandler);
LUMO_COMPONENT(ButtonToNextInMenu);
LUMO_COMPONENT(ButtonRestart);
LUMO_COMPONENT(EscapeSystem);

namespace {

PackGameRoutineController& Packs() { return **PackGameRoutineController::Component; }

/// False when the change was refused, and then nothing has changed.
bool ReturnTo(SceneChanger::SceneEnum scene) {
  constexpr float kSeconds = 0.4f;
  if (!SceneTransition::_instance().LoadSceneWithTransition(SceneChanger::GetSceneName(scene),
                                                            false, kSeconds)) {
    return false;
  }
  Packs().SetReturn();
  return true;
}

}  // namespace

void ButtonToMenuHandler::Describe(Fields& fields) {
  fields("sceneEnum", sceneEnum).Operation("ToMenu", this, &ButtonToMenuHandler::ToMenu);
}

void ButtonToMenuHandler::ToMenu() { ReturnTo(sceneEnum); }

void ButtonToNextInMenu::Describe(Fields& fields) {
  fields("sceneEnum", sceneEnum).Operation("Action", this, &ButtonToNextInMenu::Action);
}

void ButtonToNextInMenu::Action() {
  // The menu reads the index only once it has loaded.
  if (ReturnTo(sceneEnum)) Packs().IncrementIndex();
}

void ButtonRestart::Describe(Fields& fields) {
  fields("sceneEnum", sceneEnum).Operation("Action", this, &ButtonRestart::Action);
}

void ButtonRestart::Action() {
  // Goes without SetReturn, so the pack controller is not told of a return.
  SceneTransition::_instance().LoadScene(SceneChanger::GetSceneName(sceneEnum));
}

void EscapeSystem::OnStart() { EscapeButtonClickHandler::Subscribe({this, &EscapeSystem::Back}); }

void EscapeSystem::OnDestroy() {
  // Names the same object and method as the subscription, so that the back key no longer calls a
  // destroyed component.
  EscapeButtonClickHandler::Unsubscribe({this, &EscapeSystem::Back});
}

void EscapeSystem::Back() {
  // Looked up at each press; without such a button in the scene, the key does nothing here.
  if (auto* button = FindInScene<ButtonToMenuHandler>()) button->ToMenu();
}
