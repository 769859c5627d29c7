#include "desktop/sound_servers.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <string_view>
#include <system_error>

namespace desktop {
namespace {

std::filesystem::path FromEnvironment(const char* name, const std::filesystem::path& otherwise) {
  const char* value = std::getenv(name);
  return value && *value ? std::filesystem::path(value) : otherwise;
}

bool Exists(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

/// A JACK server has its sockets there ("jack_<server>_<user>_0"), or a folder of them
/// ("jack-<user>"). Each client leaves a folder "jack_db-<user>" behind, which tells nothing.
bool JackServerMayRun(const SoundMachine& machine) {
  if (!machine.runtime.empty() && Exists(machine.runtime / "pipewire-0")) return true;
  std::error_code error;
  for (std::filesystem::directory_iterator entry(machine.sharedMemory, error), end;
       !error && entry != end; entry.increment(error)) {
    const std::string name = entry->path().filename().string();
    if (name.starts_with("jack") && !name.starts_with("jack_db-")) return true;
  }
  return false;
}

std::string Lowered(std::string_view text) {
  std::string lowered(text);
  for (char& each : lowered)
    each = static_cast<char>(std::tolower(static_cast<unsigned char>(each)));
  return lowered;
}

std::string_view Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

/// Whether a configuration file sets the list of drivers, or anything of JACK's, which the user
/// then chose. Its lines are "[section]", "key = value" and "# comment"; only its beginning is
/// read, since a setting lies within the first lines of any honest file.
bool SetsUpDrivers(const std::filesystem::path& file) {
  constexpr std::size_t kMostBytes = 64 << 10;
  std::ifstream in(file, std::ios::binary);
  std::string text(kMostBytes, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<std::size_t>(in.gcount()));
  std::string section;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    const std::string_view line = Trimmed(std::string_view(text).substr(start, end - start));
    start = end + 1;
    if (line.empty() || line.front() == '#') continue;
    if (line.front() == '[') {
      section = Lowered(Trimmed(line.substr(1, line.find(']') - 1)));
      continue;
    }
    const std::string key = Lowered(Trimmed(line.substr(0, line.find('='))));
    if (section == "jack" || ((section.empty() || section == "general") && key == "drivers")) {
      return true;
    }
  }
  return false;
}

}  // namespace

SoundMachine SoundMachine::ThisOne() {
  SoundMachine machine;
  machine.runtime = FromEnvironment("XDG_RUNTIME_DIR", {});
  machine.driversGiven = std::getenv("ALSOFT_DRIVERS") != nullptr;
  const std::filesystem::path home = FromEnvironment("HOME", {});
  if (const char* extra = std::getenv("ALSOFT_CONF")) machine.libraryFiles.emplace_back(extra);
  machine.libraryFiles.emplace_back("/etc/openal/alsoft.conf");
  const std::string shared = FromEnvironment("XDG_CONFIG_DIRS", "/etc/xdg").string();
  for (std::size_t start = 0; start <= shared.size();) {
    const std::size_t colon = std::min(shared.find(':', start), shared.size());
    if (colon > start) {
      machine.libraryFiles.push_back(std::filesystem::path(shared.substr(start, colon - start)) /
                                     "alsoft.conf");
    }
    start = colon + 1;
  }
  if (!home.empty()) machine.libraryFiles.push_back(home / ".alsoftrc");
  const auto own = FromEnvironment("XDG_CONFIG_HOME", home.empty() ? "" : home / ".config");
  if (!own.empty()) machine.libraryFiles.push_back(own / "alsoft.conf");
  return machine;
}

std::string SoundDrivers(const SoundMachine& machine) {
  if (machine.driversGiven || JackServerMayRun(machine)) return "";
  for (const auto& file : machine.libraryFiles) {
    if (Exists(file) && SetsUpDrivers(file)) return "";
  }
  // A trailing comma keeps every driver that the list does not name.
  return "-jack,";
}

}  // namespace desktop
