#pragma once

#include "game/core/initial_settings.h"
#include "game/flow/content_bundle_manager.h"

/// The game's start: after the intro it fetches the content bundle, and only then opens the menu.
class CustomIntroScene : public TesselUtils::InitialSettings {
 public:
  void Describe(Fields& fields) override;

  /// The progress bar's parent.
  Ref<Object> CanvasGO;
  /// Has a child "progress" with the image that fills.
  Ref<Object> progresBarTemplate;

 protected:
  void StartGame() override;
  Task<> SetAnimation() override;

 private:
  void OnEndIntroTrigger(TrackEntry& trackEntry);
  void ShowProgress(float progress);
  void OnDownloadCompleted(TesselUtils::ContentBundleManager::Bundle bundle, bool cached);

  Ref<SkeletonView> introAnimation;
  Ref<Object> progresBar;
};

/// A simpler intro: one animation, and then the scene changer moves on.
class IntroComponent : public Component {
 public:
  void Describe(Fields& fields) override;

  Ref<UiSkeleton> uiSkeleton;
  std::string animation;

 protected:
  void OnCreate() override { DisablingAnalytics(); }
  void OnStart() override;

 private:
  static void DisablingAnalytics() { TesselUtils::InitialSettings::DisablingAnalytics(); }
  void SetAnimation();
  static void Complete();
};

/// An icon that downloads a bundle of scenes and opens the first of them.
class MenuItemController : public Component {
 public:
  void Describe(Fields& fields) override;
  void DownloadContent();
  /// Opens the scene of the loaded bundle whose path holds that text, in any case.
  void LoadScene(const std::string& nameOfScene);

  /// The bundle's name.
  std::string nameOfDownloadingScene;
  /// Has a child "progress" with the image that fills.
  Ref<Object> progresBarTemplate;

 protected:
  void OnStart() override;

 private:
  using Bundle = TesselUtils::ContentBundleManager::Bundle;

  void ShowProgress(float progress);
  void OnBundleLoaded(Bundle bundle, bool isCached);
  void OnBundleFailed() {}
  Task<> LoadScene(Bundle bundle, bool isCached);

  Ref<Object> progresBar;
};
