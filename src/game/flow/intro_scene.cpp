/*
 * Fetches a content bundle where one is needed and then changes the scene. The game's start begins
 * its download when the intro animation ends, puts the bundle on trial and leaves the intro; the
 * simpler intro moves on without a bundle. A menu icon downloads the bundle it names and fades to
 * its first scene. Both downloads share the bar helpers: the bar is made with alpha 0, and the
 * first progress report reveals it.
 */
#include "game/flow/intro_scene.h"

#include <filesystem>

#include "engine/services/content_bundle.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "game/core/tree_checks.h"
#include "game/flow/scene_changer.h"

using TesselUtils::ContentBundleManager;

LUMO_COMPONENT(CustomIntroScene);
LUMO_COMPONENT(IntroComponent);
LUMO_COMPONENT(MenuItemController);

namespace {

// Adds the CanvasGroup if the template lacks one, since ShowBar takes it for granted. A cached
// bundle brings no progress reports, so its bar stays hidden.
Object& MakeHiddenBar(const Object& original, Object& parent, float scale) {
  Object& bar = Instantiate(original, &parent);
  bar.scale = Vec3(scale);
  bar.FindOrAdd<CanvasGroup>().alpha = 0;
  return bar;
}

Image& FillOf(const Object& bar) { return bar.Child("progress").Get<Image>(); }

void ShowBar(const Object& bar, float progress) {
  bar.Get<CanvasGroup>().alpha = 1;
  FillOf(bar).fillAmount = progress;
}

void FadeThroughBlackTo(const std::string& scenePath) {
  // The transition goes by the bare scene name: "scenes/Farm.scene" becomes "Farm".
  const std::string name = std::filesystem::path(scenePath).stem();
  TesselUtils::SceneTransition::_instance().LoadSceneWithTransition(name, false, 1, kBlack);
}

/// The bar's fill is its child "progress".
std::string CheckBar(const Ref<Object>& bar) {
  return bar ? CheckChild<Image>(*bar, "progress", "the bar's fill") : "";
}

}  // namespace

void CustomIntroScene::Describe(Fields& fields) {
  InitialSettings::Describe(fields);
  fields("CanvasGO", CanvasGO)("progresBarTemplate", progresBarTemplate);
  fields.Check([this] { return CheckBar(progresBarTemplate); });
}

Task<> CustomIntroScene::SetAnimation() {
  // The task itself ends a frame later; the download waits for the animation's callback instead.
  introAnimation = PlayIntro(Bind([this](TrackEntry& entry) { OnEndIntroTrigger(entry); }));
  co_await NextFrame();
}

void CustomIntroScene::StartGame() {
  progresBar = MakeHiddenBar(*progresBarTemplate, *CanvasGO, 1);
}

void CustomIntroScene::OnEndIntroTrigger(TrackEntry&) {
  const std::string name = Load<BundlesController>("BundlesController")->productName;
  // Has to come before the download, which could otherwise take the cached copy that the last
  // start failed with.
  ContentBundleManager::RetryFailedTrial(name);
  StartRoutine(ContentBundleManager::DownloadBundle(
      name, Bind([this](float progress) { ShowProgress(progress); }),
      Bind([this](ContentBundleManager::Bundle bundle, bool cached) {
        OnDownloadCompleted(bundle, cached);
      }),
      Unowned([] { Log("Download failed"); })));
}

void CustomIntroScene::ShowProgress(float progress) { ShowBar(*progresBar, progress); }

void CustomIntroScene::OnDownloadCompleted(ContentBundleManager::Bundle, bool) {
  // The earlier content is forgotten once this has led to the menu: until then it is what the
  // game falls back on.
  ContentBundleManager::BeginTrial();
  FillOf(*progresBar).fillAmount = 1;  // The last report came before the last bytes.
  // Comes after BeginTrial, so that a crash on the way to the next scene finds an unproven bundle
  // already noted for RetryFailedTrial.
  LeaveIntro();
}

void IntroComponent::Describe(Fields& fields) {
  fields("uiSkeleton", uiSkeleton)("animation", animation, AnimationOf(uiSkeleton));
}

void IntroComponent::OnStart() {
  TesselUtils::InitialSettings::EnableMultiTouches(false);
  SetAnimation();
}

void IntroComponent::SetAnimation() {
  uiSkeleton->Play(0, animation, false)->OnComplete(Unowned([](TrackEntry&) { Complete(); }));
}

void IntroComponent::Complete() { SceneChanger::MoveToNewScene(); }

void MenuItemController::Describe(Fields& fields) {
  fields("nameOfDownloadingScene", nameOfDownloadingScene);
  fields("progresBarTemplate", progresBarTemplate);
  fields.Check([this] { return CheckBar(progresBarTemplate); });
  fields.Operation("DownloadContent", this, &MenuItemController::DownloadContent);
}

void MenuItemController::OnStart() {
  // The parent's name decides the size, so renaming that object would bring its icons' bars back
  // to full scale.
  const bool isSmall = object().Parent() && object().Parent()->name == "IconsMiniGames";
  progresBar = MakeHiddenBar(*progresBarTemplate, object(), isSmall ? 0.5f : 1);
}

void MenuItemController::DownloadContent() {
  nameOfDownloadingScene = ToLower(nameOfDownloadingScene);
  StartRoutine(ContentBundleManager::DownloadBundle(
      nameOfDownloadingScene, Bind([this](float progress) { ShowProgress(progress); }),
      Bind([this](Bundle bundle, bool isCached) { OnBundleLoaded(bundle, isCached); }),
      Bind([this] { OnBundleFailed(); })));
}

void MenuItemController::ShowProgress(float progress) { ShowBar(*progresBar, progress); }

void MenuItemController::OnBundleLoaded(Bundle bundle, bool isCached) {
  StartRoutine(LoadScene(std::move(bundle), isCached));
}

Task<> MenuItemController::LoadScene(Bundle bundle, bool isCached) {
  constexpr float kSecondsForWholeBar = 5;
  // Lets the bar run to its end before the scene changes. A fill of 0.8 takes (1 - 0.8) * 5 = 1
  // second; a cached bundle skips the wait, as its bar was not shown.
  if (progresBar && !isCached) {
    Image& fill = FillOf(*progresBar);
    const float seconds = (1 - fill.fillAmount) * kSecondsForWholeBar;
    TweenValue(fill, fill.fillAmount, 1, seconds);
    co_await Seconds(seconds);
  }
  FadeThroughBlackTo(bundle->ScenePaths().front());
}

void MenuItemController::LoadScene(const std::string& nameOfScene) {
  // Searches the bundle held now, which need not be the one this icon downloaded. The whole path
  // is compared, so a folder's name can match too.
  const Bundle& bundle = *ContentBundleManager::activeBundle;
  if (!bundle) return;
  for (const std::string& path : bundle->ScenePaths()) {
    if (ToLower(path).find(ToLower(nameOfScene)) != std::string::npos) FadeThroughBlackTo(path);
  }
}
