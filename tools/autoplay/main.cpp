#include <stdlib.h>

#include <CLI/CLI.hpp>
#include <filesystem>
#include <iostream>

#include "autoplay/script.h"

namespace autoplay {
namespace {

struct Options {
  Tablet::Settings tablet;
  Photographer::Settings pictures;
  std::string script;
};

void AddOptions(CLI::App& app, Options& options) {
  app.add_option("--script", options.script, "Play the steps of a file; see docs/testing.md")
      ->type_name("FILE")
      ->required();
  app.add_option("--seed", options.tablet.seed, "The same values give the same run (default: 1)")
      ->type_name("N");
  app.add_option("--fps", options.tablet.fps, "Frames in a simulated second (default: 60)")
      ->type_name("N")
      ->check(CLI::Range(10, 1000));
  auto* shots = app.add_option("--shots", options.pictures.folder,
                               "Where pictures go: each scene's start, middle and end, and shots")
                    ->type_name("DIR");
  app.add_option("--shot-every", options.pictures.everySeconds, "Also take a picture this often")
      ->type_name("SECONDS")
      ->check(CLI::Range(0.01, 3600.0))
      ->needs(shots);
  app.add_flag("--log", options.tablet.verbose, "Show the app's whole log, and every move");
}

/// An empty folder that is removed with all in it.
class FreshFolder {
 public:
  FreshFolder() {
    if (!mkdtemp(path.data())) throw std::runtime_error("cannot make " + path);
  }
  ~FreshFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  FreshFolder(const FreshFolder&) = delete;
  FreshFolder& operator=(const FreshFolder&) = delete;

  std::string path = std::filesystem::temp_directory_path() / "lumo-pip-XXXXXX";
};

bool Run(Options options, const std::optional<Script>& script) {
  std::optional<FreshFolder> fresh;
  std::string& dataFolder = options.tablet.device.dataFolder;
  if (dataFolder.empty()) dataFolder = fresh.emplace().path;

  Tablet tablet(options.tablet);
  Hand hand(tablet);
  Photographer photographer(tablet, options.pictures);
  tablet.watchers = {&photographer};
  try {
    tablet.Launch();
    script->Play({tablet, hand, photographer});
    tablet.EndVisit();
    return true;
  } catch (const std::exception& failure) {
    tablet.journal.ShowRecent();
    std::cerr << "autoplay: failed in " << tablet.visit.scene << " at frame " << tablet.Frames()
              << " with seed " << options.tablet.seed << ": " << failure.what() << '\n';
    return false;
  }
}

}  // namespace
}  // namespace autoplay

int main(int argc, char** argv) {
  using namespace autoplay;
  Options options;
  if (const auto status = desktop::ReadCommandLine(
          argc, argv, "Plays Lumo Pip without a window, on a simulated clock.",
          options.tablet.device, [&](CLI::App& app) { AddOptions(app, options); })) {
    return *status;
  }
  try {
    std::optional<Script> script;
    if (!options.script.empty()) script.emplace(options.script);
    return Run(options, script) ? 0 : 1;
  } catch (const std::exception& failure) {
    std::cerr << "autoplay: " << failure.what() << '\n';
    return 2;
  }
}
