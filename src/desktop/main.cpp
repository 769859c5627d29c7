#include <exception>
#include <random>

#include "desktop/heap.h"
#include "desktop/machine.h"
#include "desktop/sdl_input.h"
#include "desktop/system_clock.h"
#include "engine/app.h"
#include "engine/assets/file_source.h"
#include "engine/base/log.h"

namespace desktop {
namespace {

int Play(const DeviceOptions& options) {
  SystemClock clock;
  SdlInput input;
  Machine machine(Machine::Kind::Attended, options, clock, input);
  if (const auto icon = machine.device.shipped->Read("intro/icon.0.0.webp")) {
    machine.screen.SetIcon(*icon);
  }

  engine::App app(machine.device, std::random_device()());
  if (!app.Start("Intro")) return 1;
  for (bool first = true; !input.Closed() && !app.QuitRequested(); first = false) {
    input.Pump(machine.screen.Size());
    app.Frame();
    if (first) engine::Log("The first picture is shown");
    machine.screen.WaitForNextFrame();
  }
  // A phone takes an app to the background before it ends it.
  input.Push({engine::InputEvent::Kind::Background});
  app.Frame();
  return 0;
}

}  // namespace
}  // namespace desktop

int main(int argc, char** argv) {
  desktop::PrepareHeap();
  desktop::DeviceOptions options;
  const char* description = "Lumo Pip, in a window that plays the part of an Android device.";
  if (const auto status = desktop::ReadCommandLine(argc, argv, description, options))
    return *status;
  try {
    return desktop::Play(options);
  } catch (const std::exception& failure) {
    engine::LogError(failure.what());
    return 1;
  }
}
