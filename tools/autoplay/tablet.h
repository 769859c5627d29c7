#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "autoplay/journal.h"
#include "autoplay/lazy_screen.h"
#include "autoplay/lazy_speaker.h"
#include "autoplay/patient_web.h"
#include "autoplay/workers.h"
#include "desktop/machine.h"
#include "engine/app.h"
#include "engine/ports/clock.h"
#include "engine/ports/input.h"

namespace autoplay {

/// The run cannot go on, or has found something wrong.
class Failure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// One stay in a scene. Times are seconds on the tablet's clock.
struct Visit {
  std::string scene;
  std::string pack;  ///< Empty outside the activities.
  double began = 0;
  std::vector<double> moves;  ///< When each of the player's began.
  int mistakes = 0;
  double monkeySeconds = 0;

  /// "pirate dance", "MainMenu"
  std::string Title() const { return pack.empty() ? scene : pack + ' ' + scene; }
};

/// Follows a run frame by frame.
class Watcher {
 public:
  virtual ~Watcher() = default;
  /// Of the frames in the foreground. A frame that switches the scene still shows the old one.
  virtual void OnFrame() {}
  virtual void OnLeave(const Visit&) {}
};

/// The real app on a device without a window, on a clock that moves a frame at a time.
class Tablet {
 public:
  struct Settings {
    desktop::DeviceOptions device;
    std::uint32_t seed = 1;
    int fps = 60;
    bool verbose = false;
    /// Plays on past a logged error, as the device does.
    bool keepGoing = false;
  };

  explicit Tablet(const Settings& settings);

  /// Starts the app, after ending the one that runs.
  void Launch();
  /// Plays one frame. Throws when the app has logged an error, unless it keeps going.
  void Step();
  /// At least one frame.
  void Wait(double seconds);
  /// Ends the app as a phone does, by way of the background.
  void Close();

  bool HasQuit() const { return app_->QuitRequested(); }
  double Now() const { return clock_.Seconds(); }
  double FrameSeconds() const { return frameSeconds_; }
  std::int64_t Frames() const { return frames_; }
  /// Grows with each scene entered, across launches.
  int VisitCount() const { return visitCount_; }
  /// For watchers: the frame has ended the present visit.
  bool SceneJustSwitched() const;
  /// How long the last frame really took, with all that it waited for but the rests between a
  /// device's frames.
  double LastFrameCost() const { return frameCost_; }
  /// The processor time of the game's own part in it, without the device's.
  double LastFrameWork() const { return frameWork_; }

  Journal journal;
  engine::InputQueue input;

 private:
  double frameSeconds_;
  bool keepGoing_;
  engine::SimulatedClock clock_;

 public:
  desktop::Machine machine;
  LazyScreen screen;
  LazySpeaker speaker;
  Visit visit;
  /// The pack that the run is about.
  std::string pack;
  std::vector<Watcher*> watchers;
  Workers workers{machine.work};

 private:
  void BeginVisit();
  void EndVisit();
  void CheckLog() const;

  PatientWeb web_;
  engine::Device device_;
  std::uint32_t nextSeed_;
  std::optional<engine::App> app_;
  std::int64_t frames_ = 0;
  int visitCount_ = 0;
  int sceneCount_ = 0;
  double frameCost_ = 0;
  double frameWork_ = 0;
};

}  // namespace autoplay
