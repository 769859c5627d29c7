#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/ports/device.h"

namespace engine {

/// One run of the game on a device. There is one at a time; the functions named `The...` reach its
/// parts.
class App {
 public:
  /// The same seed and the same input give the same run.
  App(Device& device, std::uint32_t seed);
  ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  /// Enters the first scene. False when it cannot be built, which is logged.
  bool Start(const std::string& sceneName);
  /// Takes the input and, unless the app is in the background, plays and presents one frame.
  void Frame();

  bool InBackground() const;
  bool QuitRequested() const;

  struct Parts;

 private:
  void TakeInput();

  std::unique_ptr<Parts> parts_;
};

Device& TheDevice();
/// Whether an app is running, on the main thread.
bool AppRuns();
/// Asks the device to end the app after this frame.
void Quit();

}  // namespace engine
