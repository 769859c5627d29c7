#pragma once

#include "engine/skeleton/ui_skeleton.h"
#include "game/core/audio_controller.h"
#include "game/core/engine.h"

namespace TesselUtils {

/// The entry of the app, on one object of its first scene: prepares the device, creates the
/// services that live for the whole run, and plays the intro.
class InitialSettings : public Component {
 public:
  enum class Orientation { Landscape, Portrait };
  friend constexpr std::string_view EnumNames(Orientation) { return "Landscape Portrait"; }

  /// Nothing about the child or the device is to be reported.
  static void DisablingAnalytics();
  static void EnableMultiTouches(bool enabled);
  static void SetFPS(int fps = 60);
  /// None when no clip has that name.
  static Asset<AudioClip> PlayFromList(const std::string& fileName,
                                       const std::vector<Asset<AudioClip>>& list);

  void Describe(Fields& fields) override;
  void SetupSoundManager();
  /// An event "sound" plays the clip of `audioFiles` that its text names.
  void OnUserDefinedEvent(TrackEntry& trackEntry, const AnimationEvent& e);
  void OnEndIntroAnimation(TrackEntry& trackEntry);
  /// The name may carry a file extension.
  void PlaySoundEffect(const std::string& valueString);

  bool SkipIntroScene = false;
  /// The intro's sounds. The one named "bg" starts with it.
  std::vector<Asset<AudioClip>> audioFiles;
  Orientation orientation = Orientation::Landscape;
  Asset<SkeletonData> introAnimationData;
  Asset<AudioClip> bgAudio;
  std::string sceneToLoad = "MainMenu";
  std::string pathToAudios;
  /// The delays of the two reminders, as days.hours.minutes.seconds.
  std::string firstNotificationInterval = "3.0.0.0";
  std::string repeatNotificationInterval = "4.0.0.0";

 protected:
  void OnCreate() override;
  void OnStart() override;

  virtual void CreateLocalNotification();
  /// The last step of the first frame, when all services exist.
  virtual void StartGame() = 0;
  /// Starts the intro. The sound manager exists by then, the other services do not.
  virtual Task<> SetAnimation();

  /// Shows the intro's skeleton in the middle of the world and plays it, with its sounds.
  SkeletonView& PlayIntro(TrackEntry::Listener onComplete);
  /// Fades to `sceneToLoad`.
  void LeaveIntro();

  Ref<SkeletonView> introSkeleton;
  std::shared_ptr<SoundManager::Audio::AudioController> audioController;

 private:
  static void ExceptionInLanguages();
  void SetAppOrientation() const;
  static void CreateSceneTransition();
  static void CreateShelfData();
  static void CreateBackgroundMusic();
  static void CreateRateUpController();
};

/// An intro that has nothing to do but play.
class IntroScene : public InitialSettings {
 protected:
  void StartGame() override {}
};

}  // namespace TesselUtils
