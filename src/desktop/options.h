#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace CLI {
class App;
}

namespace desktop {

struct ScreenSize {
  int width = 1280;
  int height = 720;
  bool full = false;  ///< The whole display, where there is one.
};

/// What kind of device the desktop plays. An empty text leaves the default.
struct DeviceOptions {
  ScreenSize screen;
  std::string dataFolder;
  std::string language;
  std::vector<std::string> installed;
  bool offline = false;
  std::string contentUrl;
  std::string shelfUrl;
};

/// Reads the device options, and those that `addOptions` declares. Gives an exit status when the
/// program has no more to do: 0 after printing the help, 2 after one line about a bad option.
std::optional<int> ReadCommandLine(int argc, const char* const* argv,
                                   const std::string& description, DeviceOptions& options,
                                   const std::function<void(CLI::App&)>& addOptions = {});

/// "pt_BR.UTF-8" gives "pt-BR". A locale that names no language gives "en-US".
std::string LanguageOfLocale(std::string_view locale);
std::string DefaultLanguage();
std::string DefaultDataFolder();

/// Where the log goes when the environment has LUMO_PIP_LOG=file, as ./play sets it: a file in the
/// data folder. Otherwise empty, and the log goes to standard error.
std::string LogFileAsked(const DeviceOptions& options);

/// Keeps the data folder for this game until it ends, as a phone runs one process per app. Gives
/// the one line to say where another game already holds it; otherwise nothing, also where the
/// folder cannot be held at all, which the game's first use of it then tells.
std::string HoldDataFolder(const DeviceOptions& options);

}  // namespace desktop
