#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <optional>
#include <random>
#include <string>

#include "desktop/heap.h"
#include "desktop/machine.h"
#include "desktop/sdl_input.h"
#include "desktop/standard_error.h"
#include "desktop/system_clock.h"
#include "engine/app.h"
#include "engine/assets/file_source.h"
#include "engine/base/log.h"

namespace desktop {
namespace {

// The log file holds at most about twice this.
constexpr std::uintmax_t kLogLimit = 1 << 20;

bool Set(const char* name) {
  const char* value = std::getenv(name);
  return value && *value;
}

/// Where ./play started the game: the log goes to a file, and with it whatever the libraries write
/// to standard error, line by line and counted with the game's own, so that the terminal stays the
/// parent's. Only a line about a failure to start reaches it, on the standard error that the
/// program was given.
class QuietTerminal {
 public:
  explicit QuietTerminal(const std::string& path)
      : terminal_(fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0)), file_(path, kLogLimit) {
    if (file_.Failure().empty()) {
      capture_.emplace(
          [this](engine::LogLevel level, std::string_view line) { file_.Write(level, line); });
      libraries_.emplace([](std::string_view line) { engine::Log(line); }, kLogLimit / 16);
    } else {
      Say("lumo-pip: cannot write its log to " + path + " (" + file_.Failure() +
          "), so the log comes here.");
    }
  }
  ~QuietTerminal() {
    // What is written to standard error after the end goes straight into the file.
    if (libraries_) libraries_->Stop(file_.Path());
    libraries_.reset();
    capture_.reset();
    if (terminal_ >= 0) close(terminal_);
  }
  QuietTerminal(const QuietTerminal&) = delete;
  QuietTerminal& operator=(const QuietTerminal&) = delete;

  void Say(const std::string& line) const {
    if (terminal_ >= 0) dprintf(terminal_, "%s\n", line.c_str());
  }
  /// A failure to start or to go on, in one line.
  void Failed(const std::string& what) const {
    if (file_.Failure().empty()) Say(what + " The log is in " + file_.Path().string() + ".");
  }

 private:
  int terminal_;
  engine::LogFile file_;
  std::optional<engine::LogCapture> capture_;
  std::optional<StandardErrorLines> libraries_;
};

int Play(const DeviceOptions& options) {
  SystemClock clock;
  SdlInput input;
  Machine machine(Machine::Kind::Attended, options, clock, input);
  engine::App app(machine.device, std::random_device()());
  if (!app.Start("Intro")) return 1;
  for (bool first = true; !input.Closed() && !app.QuitRequested(); first = false) {
    input.Pump(machine.screen.Size());
    // The first frame asks for the intro's pages before it makes the window, which it shows them
    // in: they are decoded meanwhile.
    app.Frame();
    if (first) {
      engine::Log("The first picture is shown");
      if (const auto icon = machine.device.shipped->Read("intro/icon.0.0.webp")) {
        machine.screen.SetIcon(*icon);
      }
    }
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
  // Before the log, which lies in the same folder.
  if (const std::string held = desktop::HoldDataFolder(options); !held.empty()) {
    std::fprintf(stderr, "%s\n", held.c_str());
    return 1;
  }
  std::unique_ptr<desktop::QuietTerminal> quiet;
  if (const auto path = desktop::LogFileAsked(options); !path.empty()) {
    quiet = std::make_unique<desktop::QuietTerminal>(path);
    if (!desktop::Set("DISPLAY") && !desktop::Set("WAYLAND_DISPLAY")) {
      engine::LogError("no display: neither DISPLAY nor WAYLAND_DISPLAY is set");
      quiet->Say("The game needs a display, and there is none here: start ./play in a desktop.");
      return 1;
    }
  }
  try {
    const int status = desktop::Play(options);
    if (status && quiet) quiet->Failed("The game could not start.");
    return status;
  } catch (const std::exception& failure) {
    engine::LogError(failure.what());
    if (quiet) quiet->Failed(std::string("The game stopped: ") + failure.what() + ".");
    return 1;
  }
}
