#include "game/flow/scene_changer.h"

#include "engine/scene/world.h"
#include "game/flow/content_bundle_manager.h"
#include "game/flow/pack_routine.h"

using TesselUtils::ContentBundleManager;
using TesselUtils::SceneTransition;

LUMO_COMPONENT(SceneChanger);
LUMO_COMPONENT(SceneTransitionPuzzles);

const std::map<SceneChanger::SceneEnum, std::string> SceneChanger::SceneNames = {
    {SceneEnum::intro, "Intro"},         {SceneEnum::menu, "MainMenu"},
    {SceneEnum::dressing, "dress-up"},   {SceneEnum::puzzles, "puzzles"},
    {SceneEnum::minigame, "mini-game"},  {SceneEnum::dancing, "dance"},
    {SceneEnum::moreapps, "ShelfScene"}, {SceneEnum::forparents, "ParentalPage"}};

void SceneChanger::LoadMenu() {
  SceneTransition::_instance().LoadSceneWithTransition(
      SceneChanger::GetSceneName(SceneChanger::SceneEnum::menu));
}

void SceneChanger::Describe(Fields& fields) {
  // Under the fade the child can do nothing.
  fields("thisScene", thisScene)("transitionDuration", transitionDuration, Range{0, 10});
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
  ContentBundleManager::BeginTrial();
  co_await FadeTo(transparent ? 0 : 1, duration / 2);
  using Preload = PackGameRoutineController::Preload;
  Preload preload = Preload::Whole;
  PackGameRoutineController* packs = PackGameRoutineController::Component->Get();
  if (packs) {
    preload = co_await packs->LoadCurrentPackResources(indexOfScene);
  } else {
    LogError("There is no pack routine to preload for " + nameOfScene);
  }
  preloadPassing_.reset();
  const int before = TheWorld().SceneCount();
  // Without its pack's objects the scene would stand empty, and `LetGo` decides what comes
  // instead. The app's own content has nothing to fall back on, and goes on without them.
  if (preload == Preload::Whole || !*ContentBundleManager::activeBundle) {
    Load(nameOfScene);
  } else {
    preloadPassing_ = preload == Preload::Passing;
  }
  co_await Milliseconds(kSettleMilliseconds);
  co_await Settle(nameOfScene, before);
  co_await FadeBack(duration / 2);
}

Task<std::string> SceneTransitionPuzzles::LetGo(std::string refusedScene) {
  if (PackGameRoutineController* packs = PackGameRoutineController::Component->Get()) {
    packs->SetCurrentPack(packs->GetCurrentIndex());  // Drops the templates that it made.
  }
  const bool passing = std::exchange(preloadPassing_, std::nullopt).value_or(SceneRefusalPassing());
  if (!*ContentBundleManager::activeBundle) co_return "";
  const std::string& menu = SceneChanger::GetSceneName(SceneChanger::SceneEnum::menu);
  // One pack that cannot be played costs only that pack: the child goes back to the menu of a
  // bundle that has served it, where the other packs play on.
  if (ContentBundleManager::Proven() && refusedScene != menu) {
    Log("The scene " + refusedScene + " cannot be played, and the menu comes back");
    if (!passing) ContentBundleManager::AskAgain();
    co_return menu;
  }
  if (co_await ContentBundleManager::LetGo(passing)) co_return menu;
  // Without a bundle the intro is all there is, and there it stands, as after a failed download.
  if (ActiveSceneName() == SceneChanger::GetSceneName(SceneChanger::SceneEnum::intro)) {
    Log("Download failed");
    co_return "";
  }
  co_return SceneChanger::GetSceneName(SceneChanger::SceneEnum::intro);
}

void SceneTransitionPuzzles::Entered(const std::string& nameOfScene) {
  TesselUtils::ContentBundleManager::EndTrial();
  if (nameOfScene == SceneChanger::GetSceneName(SceneChanger::SceneEnum::menu)) {
    TesselUtils::ContentBundleManager::ReachedTheMenu();
  }
}
