/*
 * Drives the app frame by frame on a simulated clock and splits its run into visits, one for each
 * stay in a scene. Launch builds the app and opens the first visit; Step moves the clock, plays
 * and measures a frame, checks the journal for errors and tells the watchers; Close ends the visit
 * and destroys the app. Launch must come first, since Step and Close use the app without asking
 * whether there is one.
 */
#include "autoplay/tablet.h"

#include <algorithm>
#include <cmath>

#include "autoplay/game_sight.h"
#include "autoplay/stopwatch.h"
#include "desktop/system_clock.h"
#include "engine/scene/world.h"

namespace autoplay {

Tablet::Tablet(const Settings& settings)
    : journal(settings.verbose),
      frameSeconds_(1.0 / settings.fps),
      keepGoing_(settings.keepGoing),
      machine(desktop::Machine::Kind::Headless, settings.device, clock_, input),
      screen(machine.screen),
      speaker(machine.speaker),
      web_(machine.web, frameSeconds_),
      device_{screen,
              input,
              clock_,
              machine.typesetter,
              speaker,
              web_,
              machine.phone,
              machine.device.build,
              machine.device.shipped,
              machine.device.dataFolder},
      nextSeed_(settings.seed) {
  device_.startWork = [this](std::function<void()> work, engine::Priority priority) {
    workers.Start(std::move(work), priority);
  };
}

void Tablet::Launch() {
  if (app_) Close();
  speaker.SetSuspended(false);
  journal.Note("starts the app");
  app_.emplace(device_, nextSeed_++);
  if (!app_->Start(kIntro)) throw Failure("the app does not start");
  BeginVisit();
  Step();
}

void Tablet::Close() {
  EndVisit();
  // The last frame is played straight on the app, not by Step, so neither the clock nor the
  // watchers see it.
  input.Push({engine::InputEvent::Kind::Background});
  app_->Frame();
  screen.Forget();
  app_.reset();
  // Comes last, so that errors logged while the app is torn down count too.
  CheckLog();
}

void Tablet::CheckLog() const {
  if (journal.Errors() > 0 && !keepGoing_) throw Failure("an error was logged");
}

void Tablet::Step() {
  clock_.Advance(frameSeconds_);
  speaker.Advance(frameSeconds_);
  journal.SetFrame(++frames_);
  if (HasQuit()) return;

  frameWork_ = screen.decodingSeconds = speaker.mixingSeconds = 0;
  web_.fetchingSeconds = web_.nappingSeconds = 0;
  const desktop::SystemClock wall;
  {
    const Stopwatch stopwatch(frameWork_);
    app_->Frame();
  }
  frameCost_ = wall.Seconds() - web_.nappingSeconds;
  // With 5 ms of work, 2 of them decoding and 1 mixing, 2 ms remain.
  frameWork_ -= screen.decodingSeconds + speaker.mixingSeconds + web_.fetchingSeconds;
  CheckLog();
  if (app_->InBackground()) return;

  for (Watcher* watcher : watchers) watcher->OnFrame();
  if (SceneJustSwitched()) {
    EndVisit();
    BeginVisit();
  }
}

bool Tablet::SceneJustSwitched() const { return engine::TheWorld().SceneCount() != sceneCount_; }

void Tablet::Wait(double seconds) {
  // At 60 frames a second, 0.1 s makes 6 steps and 0 s still makes 1.
  for (auto left = std::max(1L, std::lround(seconds / frameSeconds_)); left > 0; --left) Step();
}

void Tablet::BeginVisit() {
  ++visitCount_;
  sceneCount_ = engine::TheWorld().SceneCount();
  visit = {.scene = engine::ActiveSceneName(), .began = Now()};
  if (IsActivity(visit.scene)) visit.pack = CurrentPack();
  journal.Note("is in " + visit.Title());
}

void Tablet::EndVisit() {
  for (Watcher* watcher : watchers) watcher->OnLeave(visit);
}

}  // namespace autoplay
