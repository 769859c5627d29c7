/*
 * Turns the command line and the environment into the settings of the device that the desktop
 * plays. `ReadCommandLine` declares the caller's options and then the device's, and CLI11 runs the
 * checks attached to them while it parses. Separate functions work out the default language and
 * data folder from the environment. `LogFileAsked` and `HoldDataFolder` both find their folder
 * through `DataFolder`, so they belong after the parsing and agree on the place.
 */
#include "desktop/options.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <iostream>

namespace desktop {
namespace {

constexpr int kSmallestSide = 120;
constexpr int kLargestSide = 8192;

// An unset variable and an empty one look the same to callers, who test only for empty.
std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// Takes the whole text or refuses it: `from_chars` stops at the first character that does not fit
// a number, so the `600x2` left over from `800x600x2` ends early and fails. `side` may have been
// written even when the answer is false.
bool ReadSide(std::string_view text, int& side) {
  const auto [end, error] = std::from_chars(text.begin(), text.end(), side);
  return error == std::errc() && end == text.end() && side >= kSmallestSide && side <= kLargestSide;
}

ScreenSize ReadScreenSize(std::string_view text) {
  if (text == "full") return {.full = true};
  ScreenSize size;
  const auto cross = text.find('x');
  if (cross == text.npos || !ReadSide(text.substr(0, cross), size.width) ||
      !ReadSide(text.substr(cross + 1), size.height)) {
    // This is a kind of `ParseError`, so `ReadCommandLine` catches it and ends with status 2.
    throw CLI::ValidationError("--screen", "expected full, or WxH with sides from " +
                                               std::to_string(kSmallestSide) + " to " +
                                               std::to_string(kLargestSide));
  }
  return size;
}

// CLI11 takes an empty answer as a pass and other text as the error, here and in the two checks
// below. The lambda takes `unsigned char` because `isalnum` is undefined for negative values.
std::string CheckLanguage(const std::string& code) {
  const auto fits = [](unsigned char c) { return std::isalnum(c) || c == '-' || c == '_'; };
  const bool good = !code.empty() && std::ranges::all_of(code, fits);
  return good ? "" : "expected a code such as de or pt-BR";
}

std::string CheckUrl(const std::string& url) {
  for (const std::string_view scheme : {"http://", "https://", "file://"}) {
    if (url.starts_with(scheme) && url.size() > scheme.size()) return "";
  }
  return "expected an address that starts with http://, https:// or file://";
}

// A folder that does not exist yet passes, since `HoldDataFolder` creates it.
std::string CheckFolder(const std::string& path) {
  std::error_code ignored;
  const auto status = std::filesystem::status(path, ignored);
  const bool good = !path.empty() && (!exists(status) || is_directory(status));
  return good ? "" : "expected a folder";
}

void AddDeviceOptions(CLI::App& app, DeviceOptions& options) {
  app.add_option_function<std::string>(
         "--screen", [&options](const std::string& text) { options.screen = ReadScreenSize(text); },
         "The screen in pixels (default: 1280x720)")
      ->type_name("WxH|full");
  app.add_option("--data-dir", options.dataFolder, "Holds preferences.json and files/")
      ->type_name("DIR")
      ->check(CheckFolder);
  app.add_option("--language", options.language, "The device language (default: from the locale)")
      ->type_name("CODE")
      ->check(CheckLanguage);
  app.add_option("--installed", options.installed, "Other apps on the device, by application ID")
      ->option_text("ID,...")
      ->delimiter(',');
  app.add_flag("--offline", options.offline, "The device has no network");
  app.add_option("--content-url", options.contentUrl, "The content server")
      ->type_name("URL")
      ->check(CheckUrl);
  app.add_option("--shelf-url", options.shelfUrl, "The shelf service")
      ->type_name("URL")
      ->check(CheckUrl);
}

}  // namespace

std::optional<int> ReadCommandLine(int argc, const char* const* argv,
                                   const std::string& description, DeviceOptions& options,
                                   const std::function<void(CLI::App&)>& addOptions) {
  CLI::App app(description, std::filesystem::path(argv[0]).filename());
  // Must come before the options are added, as each copies these defaults when it is made. With
  // `--language de --language fr` the last one then wins.
  app.option_defaults()->take_last();
  if (addOptions) addOptions(app);
  AddDeviceOptions(app, options);
  // The list is the exception: `--installed a,b --installed c` gives three entries.
  app.get_option("--installed")->take_all();
  try {
    app.parse(argc, argv);
    return std::nullopt;
  } catch (const CLI::Success& help) {
    // `Success` derives from `ParseError`, so it has to be caught first, or asking for help would
    // end with status 2.
    return app.exit(help);
  } catch (const CLI::ParseError& error) {
    std::cerr << app.get_name() << ": " << error.what() << '\n';
    return 2;
  }
}

// `de_DE@euro` gives `de-DE`, and `C.UTF-8` is cut to `C`, which names no language.
std::string LanguageOfLocale(std::string_view locale) {
  std::string code(locale.substr(0, locale.find_first_of(".@")));
  if (code.empty() || code == "C" || code == "POSIX") return "en-US";
  std::ranges::replace(code, '_', '-');
  return code;
}

std::string DefaultLanguage() {
  // The order matters: `LC_ALL` overrides the others, and `LANG` is the last resort. With all
  // three empty the result is `en-US`.
  for (const char* name : {"LC_ALL", "LC_MESSAGES"}) {
    if (const auto locale = Environment(name); !locale.empty()) return LanguageOfLocale(locale);
  }
  return LanguageOfLocale(Environment("LANG"));
}

std::string DefaultDataFolder() {
  std::filesystem::path home = Environment("XDG_DATA_HOME");
  // An unset `XDG_DATA_HOME` gives an empty path, which is not absolute either, so this covers
  // both cases.
  if (!home.is_absolute()) home = std::filesystem::path(Environment("HOME")) / ".local/share";
  return home / "lumo-pip";
}

namespace {

std::string DataFolder(const DeviceOptions& options) {
  return std::filesystem::absolute(options.dataFolder.empty() ? DefaultDataFolder()
                                                              : options.dataFolder);
}

}  // namespace

std::string LogFileAsked(const DeviceOptions& options) {
  if (Environment("LUMO_PIP_LOG") != "file") return "";
  return std::filesystem::path(DataFolder(options)) / "log.txt";
}

// Call it once per process: each call opens the file anew, and `flock` sets even two openings by
// one process against each other, so a second call would report another game.
std::string HoldDataFolder(const DeviceOptions& options) {
  const std::filesystem::path folder = DataFolder(options);
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);
  const std::string path = folder / "game.lock";
  // Opening it changes nothing, so a game that finds the folder held leaves the other's alone. The
  // lock ends with the process, however it ends.
  const int lock = open(path.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (lock < 0) return "";
  // Held open for as long as the game runs.
  if (flock(lock, LOCK_EX | LOCK_NB) == 0) return "";
  // Saved first, as `close` may change `errno`.
  const int why = errno;
  close(lock);
  if (why != EWOULDBLOCK) return "";
  return "lumo-pip: another game is running on the data folder " + folder.string() +
         ": close it first, or give this one a --data-dir of its own.";
}

}  // namespace desktop
