#include "game/flow/scene_changer.h"

#include "game/flow/pack_routine.h"

using TesselUtils::SceneTransition;

LUMO_COMPONENT(SceneChanger);
LUMO_COMPONENT(SceneTransitionPuzzles);

const std::map<SceneChanger::SceneEnum, std::string> SceneChanger::SceneNames = {
    {SceneEnum::intro, "Intro"},         {SceneEnum::menu, "MainMenu"},
    {SceneEnum::dressing, "dress-up"},   {SceneEnum::puzzles, "puzzles"},
    {SceneEnum::minigame, "mini-game"},  {SceneEnum::dancing, "dance"},
    {SceneEnum::moreapps, "ShelfScene"}, {SceneEnum::forparents, "ParentalPage"}};

void SceneChanger::LoadMenu() {
  SceneTransition::_instance().LoadSceneWithTransition(GetSceneName(SceneEnum::menu));
}

void SceneChanger::Describe(Fields& fields) {
  fields("thisScene", thisScene)("transitionDuration", transitionDuration);
  fields("useCustomColor", useCustomColor)("customColor", customColor);
}

void SceneChanger::OnEnable() {
  Listen(ChangeScene, this, &SceneChanger::CallChangeSceneWithCurrentParameters);
}

void SceneChanger::CallChangeSceneWithCurrentParameters() {
  SceneTransition::_instance();  // Made from its resource, which carries the preloading one.
  (*SceneTransitionPuzzles::instance)
      ->LoadSceneWithTransition(GetSceneName(thisScene), static_cast<int>(thisScene), false,
                                transitionDuration,
                                useCustomColor ? std::optional(customColor) : std::nullopt);
}

bool SceneTransitionPuzzles::LoadSceneWithTransition(const std::string& nameOfScene,
                                                     int indexOfScene, bool transparent,
                                                     float duration,
                                                     std::optional<Color> layerColor) {
  return Begin(FadePreloadAndLoad(nameOfScene, indexOfScene, transparent, duration, layerColor));
}

Task<> SceneTransitionPuzzles::FadePreloadAndLoad(std::string nameOfScene, int indexOfScene,
                                                  bool transparent, float duration,
                                                  std::optional<Color> layerColor) {
  constexpr int kSettleMilliseconds = 200;
  if (layerColor) imageForTransition().color = *layerColor;
  previouSceneName = ActiveSceneName();
  co_await FadeTo(transparent ? 0 : 1, duration / 2);
  if (PackGameRoutineController* packs = PackGameRoutineController::Component->Get()) {
    co_await packs->LoadCurrentPackResources(indexOfScene);
  } else {
    LogError("There is no pack routine to preload for " + nameOfScene);
  }
  Load(nameOfScene);
  co_await Milliseconds(kSettleMilliseconds);
  co_await FadeBack(duration / 2);
}
