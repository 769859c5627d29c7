#pragma once

#include "game/flow/scene_changer.h"

// The ways out of a pack. Like every change of scene, each is refused while the scene is being
// left already (`SceneTransition::IsChangingScene`), and then changes nothing.

class ButtonToMenuHandler : public Component {
 public:
  void Describe(Fields& fields) override;
  void ToMenu();

  SceneChanger::SceneEnum sceneEnum = SceneChanger::SceneEnum::menu;
};

/// Leads to the menu, with the next pack in its middle.
class ButtonToNextInMenu : public Component {
 public:
  void Describe(Fields& fields) override;
  void Action();

  SceneChanger::SceneEnum sceneEnum = SceneChanger::SceneEnum::menu;
};

/// Starts the pack over at once, from the templates still held.
class ButtonRestart : public Component {
 public:
  void Describe(Fields& fields) override;
  void Action();

  SceneChanger::SceneEnum sceneEnum = SceneChanger::SceneEnum::dressing;
};

/// Makes the back key press the scene's to-menu button.
class EscapeSystem : public Component {
 public:
  void Back();

 protected:
  void OnStart() override;
  void OnDestroy() override;
};
