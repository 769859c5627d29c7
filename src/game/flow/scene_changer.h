#pragma once

#include <map>
#include <optional>
#include <string>

#include "game/core/scene_transition.h"

/// Knows which scene follows its own, so that an activity need not.
class SceneChanger : public Component {
 public:
  /// The values are also the scene numbers for which the pack routine preloads.
  enum class SceneEnum { intro, menu, dressing, puzzles, minigame, dancing, moreapps, forparents };
  friend constexpr std::string_view EnumNames(SceneEnum) {
    return "intro menu dressing puzzles minigame dancing moreapps forparents";
  }

  static inline StaticEvent<> ChangeScene;
  static const std::map<SceneEnum, std::string> SceneNames;

  static const std::string& GetSceneName(SceneEnum sceneEnum) { return SceneNames.at(sceneEnum); }
  /// An activity has ended: the enabled scene changer, if there is one, moves on.
  static void MoveToNewScene() { ChangeScene(); }
  static void LoadMenu();

  void Describe(Fields& fields) override;
  void CallChangeSceneWithCurrentParameters();

  /// The scene to go to.
  SceneEnum thisScene = SceneEnum::intro;
  /// Seconds, for both fades together.
  float transitionDuration = 0.3f;
  bool useCustomColor = false;
  Color customColor = kWhite;

 protected:
  void OnEnable() override;
};

/// The game's transition object: it can load the current pack's templates while the screen is
/// covered.
class SceneTransitionPuzzles : public TesselUtils::SceneTransition {
 public:
  static inline Static<Ref<SceneTransitionPuzzles>> instance;

  using SceneTransition::SetEnabled;

  /// Fades in whatever colour the layer has, or first gives it `layerColor`, alpha and all. False
  /// when refused, as every change is while a scene is being left.
  bool LoadSceneWithTransition(const std::string& nameOfScene, int indexOfScene,
                               bool transparent = false, float duration = 1,
                               std::optional<Color> layerColor = std::nullopt);

 protected:
  void OnCreate() override { instance = this; }
  /// Goes back to the menu of a bundle that has served it; otherwise lets go of the content bundle,
  /// and goes to the menu of the earlier one, or to the intro.
  Task<std::string> LetGo(std::string refusedScene) override;
  void Entered(const std::string& nameOfScene) override;

 private:
  Task<> FadePreloadAndLoad(std::string nameOfScene, int indexOfScene, bool transparent,
                            float duration, std::optional<Color> layerColor);

  /// Whether the preload that kept a scene from loading failed for a passing reason; unset when
  /// the scene's own build is what decides.
  std::optional<bool> preloadPassing_;
};
