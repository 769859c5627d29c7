/*
 * Brings the app up from its first scene in two steps. OnCreate turns the analytics off, adds the
 * AudioManager and picks the language; OnStart prepares the device, starts the intro, creates the
 * long-lived controllers and ends with the subclass's StartGame. From then on the intro runs by
 * callbacks: its "sound" events lead through PlaySoundEffect to a clip in `audioFiles`, and its
 * end leads through LeaveIntro to `sceneToLoad`. Playing a sound dereferences `audioController`,
 * so SetupSoundManager has to come before SetAnimation.
 */
#include "game/core/initial_settings.h"

#include <algorithm>
#include <charconv>

#include "engine/app.h"
#include "engine/assets/data.h"
#include "engine/ports/phone.h"
#include "engine/ports/screen.h"
#include "engine/services/localisation.h"
#include "engine/services/services.h"
#include "engine/ui/pointer.h"
#include "game/core/background_music.h"
#include "game/core/notification_controller.h"
#include "game/core/rate_us.h"
#include "game/core/scene_transition.h"
#include "game/core/screen_utils.h"
#include "game/core/sound_effect.h"

namespace TesselUtils {

using namespace SoundManager::Audio;

// InitialSettings itself cannot be created, since its StartGame is pure virtual, so the concrete
// class is named here.
LUMO_COMPONENT(IntroScene);

namespace {

/// Leaves the timer as it is unless the text is four whole numbers with full stops between them.
void ReadInterval(std::string_view text, const std::string& name,
                  NotificationController::TimerStruct& timer) {
  const std::vector<std::string_view> parts = Split(text, '.');
  // A wrong number of parts, as in "3.0.0", returns without a log line; a part that is no number
  // is logged below.
  if (parts.size() != 4) return;
  std::vector<int> numbers;
  for (const std::string_view part : parts) {
    const char* end = part.data() + part.size();
    // emplace_back appends a 0 and returns a reference to it, which from_chars then fills in
    // place.
    const auto [stop, error] = std::from_chars(part.data(), end, numbers.emplace_back());
    // The second test refuses a part that only begins with a number: in "12h" parsing stops at the
    // h, short of the end.
    if (error != std::errc() || stop != end) return Log("not correct entry " + name);
  }
  timer = {numbers[0], numbers[1], numbers[2], numbers[3]};
}

}  // namespace

void InitialSettings::Describe(Fields& fields) {
  fields("SkipIntroScene", SkipIntroScene)("audioFiles", audioFiles)("orientation", orientation);
  fields("introAnimationData", introAnimationData)("bgAudio", bgAudio);
  fields("sceneToLoad", sceneToLoad)("pathToAudios", pathToAudios);
  fields("firstNotificationInterval", firstNotificationInterval);
  fields("repeatNotificationInterval", repeatNotificationInterval);
}

void InitialSettings::OnCreate() {
  DisablingAnalytics();
  // Added here because SetupSoundManager, called from OnStart, reads AudioManager's static
  // controller.
  object().Add<AudioManager>();
  ExceptionInLanguages();
}

void InitialSettings::OnStart() {
  EnableMultiTouches(false);
  SetFPS();
  SetupSoundManager();
  StartRoutine(SetAnimation());
  SetAppOrientation();
  CreateSceneTransition();
  CreateShelfData();
  CreateLocalNotification();
  CreateBackgroundMusic();
  CreateRateUpController();
  StartGame();
}

void InitialSettings::DisablingAnalytics() {
  Phone& phone = ThePhone();
  phone.SetAnalytics(AnalyticsSwitch::DeviceStatistics, false);
  phone.SetAnalytics(AnalyticsSwitch::UsageAnalytics, false);
  phone.SetAnalytics(AnalyticsSwitch::PerformanceReporting, false);
  // The one switch set to true, because it turns a limit on where the others turn reporting off.
  phone.SetAnalytics(AnalyticsSwitch::LimitUserTracking, true);
  phone.SetAnalytics(AnalyticsSwitch::InitialiseAtStartUp, false);
}

void InitialSettings::ExceptionInLanguages() {
  const std::string language = TheLocalisation().DeviceLanguage();
  Log(language);
  if (language == "Unknown") return;
  // A device that reports "SerboCroatian" gets "Croatian"; other names are passed on unchanged.
  TheLocalisation().SetCurrentLanguage(language == "SerboCroatian" ? "Croatian" : language);
}

void InitialSettings::EnableMultiTouches(bool enabled) { ThePointer().multiTouch = enabled; }
void InitialSettings::SetFPS(int fps) { TheDevice().screen.wishes.frameRate = fps; }
void InitialSettings::SetupSoundManager() { audioController = *AudioManager::audioController; }

void InitialSettings::SetAppOrientation() const {
  Orientations& allowed = TheDevice().screen.wishes.orientations;
  // Portrait clears both landscape flags and sets the upside-down one, Landscape does the reverse.
  // No other flag is written here.
  allowed.landscapeRight = allowed.landscapeLeft = orientation == Orientation::Landscape;
  allowed.portraitUpsideDown = orientation == Orientation::Portrait;
}

void InitialSettings::CreateSceneTransition() {
  if (!FindObject(SceneTransition::kObjectName)) SceneTransition::_instance();
}

void InitialSettings::CreateShelfData() {
  constexpr const char* kName = "[Shelf Data Controller]";
  // By name, since the shelf builds on this folder and not the other way round.
  if (!FindObject(kName)) Object::Create(kName).Add("ShelfData");
}

void InitialSettings::CreateLocalNotification() {
  constexpr const char* kName = "[Notification Controller]";
  if (FindObject(kName)) return;
  auto& reminders = Object::Create(kName).Add<NotificationController>();
  // An interval that cannot be read leaves the controller's own default, 3 days for the first
  // reminder and 4 for the second.
  ReadInterval(firstNotificationInterval, "firstNotificationInterval",
               reminders.firstNotificationTimer);
  ReadInterval(repeatNotificationInterval, "repeatNotificationInterval",
               reminders.repeatNotificationTimer);
}

void InitialSettings::CreateBackgroundMusic() {
  constexpr const char* kName = "[Background Music Controller]";
  if (!FindObject(kName)) Object::Create(kName).Add<BackgroundMusic>();
}

void InitialSettings::CreateRateUpController() {
  Object::Create("[Rate Us Controller]").Add<RateUs>();
}

Task<> InitialSettings::SetAnimation() {
  introSkeleton = PlayIntro(Bind([this](TrackEntry& entry) { OnEndIntroAnimation(entry); }));
  co_await NextFrame();
}

SkeletonView& InitialSettings::PlayIntro(TrackEntry::Listener onComplete) {
  constexpr float kDrawnWidth = 1440;  // An upright screen is narrower, and shows it smaller.
  Object& stage = Object::Create("Intro Animation");
  // A UI width of 1080 gives a scale of 0.75. From 1440 upwards it stays at 1, so the drawing is
  // never enlarged.
  stage.scale = Vec3(std::min(ScreenUtils::ScreenWidthUI() / kDrawnWidth, 1.0f));
  SkeletonView& view = stage.Add<SkeletonView>();
  view.SetData(introAnimationData);
  view.State().OnEvent(
      Bind([this](TrackEntry& entry, const AnimationEvent& e) { OnUserDefinedEvent(entry, e); }));
  view.Play(1, "intro", false);
  view.State().OnComplete(std::move(onComplete));
  PlaySoundEffect("bg");
  return view;
}

void InitialSettings::OnEndIntroAnimation(TrackEntry&) { LeaveIntro(); }

void InitialSettings::LeaveIntro() {
  StartRoutine(SceneTransition::_instance().LoadSceneAsyncWithTransition(sceneToLoad));
}

void InitialSettings::OnUserDefinedEvent(TrackEntry&, const AnimationEvent& e) {
  if (e.name == "sound") PlaySoundEffect(e.text);
}

void InitialSettings::PlaySoundEffect(const std::string& valueString) {
  // Cuts at the last full stop, so "a.b.wav" looks for "a.b". Without one, as in "bg", rfind gives
  // npos and substr keeps the whole name. A name with no clip plays nothing.
  if (const auto clip = PlayFromList(valueString.substr(0, valueString.rfind('.')), audioFiles)) {
    SoundEffect::PlaySound(*audioController, clip, 1, false);
  }
}

Asset<AudioClip> InitialSettings::PlayFromList(const std::string& fileName,
                                               const std::vector<Asset<AudioClip>>& list) {
  // Empty slots in the list are passed over before their name is read. Of two clips with the same
  // name the first wins.
  const auto named = [&](const Asset<AudioClip>& clip) { return clip && clip->name == fileName; };
  const auto found = std::ranges::find_if(list, named);
  return found == list.end() ? nullptr : *found;
}

}  // namespace TesselUtils
