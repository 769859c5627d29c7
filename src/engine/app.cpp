/*
 * Holds the one running app and plays its frames. The constructor builds `Parts`, which owns the
 * engine's services, and points `current` at it; the free functions reach the services through
 * that pointer. Each frame measures the time, polls the device and takes input, then runs updates,
 * waits, tweens, animations and layouts before it paints and presents. Requested destruction and
 * scene changes come after the picture. In the background a frame ends once input is taken and the
 * preferences are flushed.
 */
#include "engine/app.h"

#include <algorithm>
#include <optional>
#include <random>

#include "engine/assets/resources.h"
#include "engine/async/scheduler.h"
#include "engine/base/frame.h"
#include "engine/base/log.h"
#include "engine/ports/clock.h"
#include "engine/ports/phone.h"
#include "engine/ports/speaker.h"
#include "engine/ports/web.h"
#include "engine/scene/world.h"
#include "engine/services/content_bundle.h"
#include "engine/services/files.h"
#include "engine/services/localisation.h"
#include "engine/services/preferences.h"
#include "engine/services/services.h"
#include "engine/tween/tween.h"
#include "engine/ui/painter.h"
#include "engine/ui/pointer.h"
#include "engine/ui/view.h"

namespace engine {

// Members are built in this order and destroyed in reverse: `localisation` takes `preferences`,
// which must therefore stand before it. The device is only referred to and must outlive the app.
struct App::Parts {
  Device& device;
  std::mt19937 chance;
  Preferences preferences{device.dataFolder + "/preferences.json"};
  Localisation localisation{preferences, device.phone};
  BundleCache bundleCache{device.dataFolder + "/files"};
  Resources resources;
  World world;
  Scheduler scheduler;
  Tweener tweener;
  Pointer pointer;
  Painter painter;

  std::optional<double> clockAtLastFrame;
  float frameTime = 0;
  double playTime = 0;
  std::int64_t frameNumber = 0;
  int foreseenScene = 0;
  bool inBackground = false;
  bool quitRequested = false;
};

namespace {

// In seconds: after a stall of 2 s the game moves on by 0.1 s only.
constexpr double kLongestFrame = 0.1;

App::Parts* current = nullptr;

}  // namespace

App::App(Device& device, std::uint32_t seed) {
  if (current) throw std::logic_error("an app is running already");
  if (!device.shipped) throw std::invalid_argument("the device holds none of the app's resources");
  parts_ = std::make_unique<Parts>(device, std::mt19937(seed));
  // Set before the steps below, since `PersistentDataFolder` already reads through it.
  current = parts_.get();
  Resettable::ResetAll();
  if (const std::error_code error = MakeFolder(PersistentDataFolder())) {
    Log("Cannot make " + PersistentDataFolder() + ": " + error.message());
  }
  device.speaker.SetSuspended(false);
  parts_->resources.Mount(device.shipped);
}

App::~App() {
  // Cleared while `current` is still set, so that what ends here can still reach the services.
  parts_->world.Clear();
  parts_->scheduler.Clear();
  parts_->tweener.Clear();
  Resettable::ResetAll();
  parts_->preferences.Flush();
  parts_.reset();
  current = nullptr;
}

bool App::Start(const std::string& sceneName) {
  RequestScene(sceneName);
  return parts_->world.SwitchScene();
}

void App::TakeInput() {
  Parts& app = *parts_;
  app.pointer.BeginFrame();
  for (const InputEvent& event : app.device.input.Take()) {
    if (!app.inBackground) app.pointer.Take(event);
    using enum InputEvent::Kind;
    // Only the event that changes the present state counts, so a repeated one neither suspends the
    // speaker nor calls the world twice.
    if (event.kind != (app.inBackground ? Foreground : Background)) continue;
    app.inBackground = !app.inBackground;
    app.device.speaker.SetSuspended(app.inBackground);
    app.world.CallBackground(app.inBackground);
  }
}

void App::Frame() {
  Parts& app = *parts_;
  const double now = app.device.clock.Seconds();
  // Zero on the first frame, which has no earlier reading. The reading is renewed in the
  // background too, so time spent there is not added later.
  const double passed = now - std::exchange(app.clockAtLastFrame, now).value_or(now);
  if (!app.inBackground) {
    app.frameTime = static_cast<float>(std::min(passed, kLongestFrame));
    app.playTime += app.frameTime;
    ++app.frameNumber;
  }
  app.device.speaker.Poll();
  app.device.web.Poll();
  Guard(nullptr, [&] { app.device.phone.Poll(); });
  TakeInput();
  if (app.inBackground) return app.preferences.Flush();

  app.pointer.EndFrame();
  app.world.CallFirstFrames();
  app.world.CallUpdates();
  app.world.DestroyDelayed();
  app.scheduler.ResumeWaits();
  app.tweener.Update(app.frameTime);
  app.world.CallAnimations();
  app.scheduler.ResumeEndOfFrameWaits();
  app.world.CallLayouts();
  PaintScene(app.painter);
  app.device.screen.Present(app.painter.Frame());
  // After a scene's first picture, whose own pages should have all the cores.
  const int scene = app.world.SceneCount();
  // True once for each new scene count, as the exchange stores the count it compares.
  if (std::exchange(app.foreseenScene, scene) != scene) ForeseeScene(app.painter);
  app.world.DestroyRequested();
  if (app.world.SwitchScene()) app.resources.ReleaseTextures();
  app.preferences.Flush();
}

bool App::InBackground() const { return parts_->inBackground; }
bool App::QuitRequested() const { return parts_->quitRequested; }
void Quit() { current->quitRequested = true; }

// These go through `current` unchecked and need a running app; `AppRuns` tells whether there is
// one.
Device& TheDevice() { return current->device; }
bool AppRuns() { return current != nullptr; }
Resources& TheResources() { return current->resources; }
World& TheWorld() { return current->world; }
Scheduler& TheScheduler() { return current->scheduler; }
Tweener& TheTweener() { return current->tweener; }
Pointer& ThePointer() { return current->pointer; }
Painter& ThePainter() { return current->painter; }

Preferences& ThePreferences() { return current->preferences; }
Localisation& TheLocalisation() { return current->localisation; }
BundleCache& TheBundleCache() { return current->bundleCache; }
Phone& ThePhone() { return current->device.phone; }
Speaker& TheSpeaker() { return current->device.speaker; }
Web& TheWeb() { return current->device.web; }
const BuildSettings& TheBuildSettings() { return current->device.build; }
std::string PersistentDataFolder() { return current->device.dataFolder + "/files"; }
const FileSource& ShippedContent() { return *current->device.shipped; }

float FrameTime() { return current->frameTime; }
double PlayTime() { return current->playTime; }
std::int64_t FrameNumber() { return current->frameNumber; }
std::int64_t UnixMilliseconds() { return current->device.clock.UnixMilliseconds(); }
Vec2 ScreenPixels() { return current->device.screen.Size(); }

// The library's distributions differ between platforms, and a seed should not.
int RandomInt(int least, int beyond) {
  if (beyond <= least) return least;
  const auto span = static_cast<std::uint64_t>(beyond - least);
  // Scales a 32-bit draw to the span in 64 bits, so the result stays below `beyond`. For 1 and 7
  // the span is 6, and a draw of 3000000000 gives 18000000000 >> 32 = 4, hence 5.
  return least + static_cast<int>((current->chance() * span) >> 32);
}

float RandomFloat(float least, float most) {
  // A float holds every whole number up to 2^24 exactly, so the fraction runs evenly from 0 to
  // just under 1.
  constexpr int kSteps = 1 << 24;
  return glm::mix(least, most, static_cast<float>(RandomInt(0, kSteps)) / kSteps);
}

}  // namespace engine
