/*
 * Checks which list of drivers SoundDrivers asks for, given a machine described by folders and
 * files alone. Each case of a table is built on disk in a scratch folder, in the places where
 * sound servers and the library's configuration would leave their marks, and the answer is
 * compared with the expected one. The test starts no server.
 */
#include "desktop/sound_servers.h"

#include <gmock/gmock.h>

#include "support/scratch.h"

namespace desktop {
namespace {

struct Case {
  const char* what;
  std::vector<std::string> sharedMemory;  ///< Names there; a trailing slash makes a folder.
  bool pipeWire = false;
  std::string libraryFile;  ///< The configuration file's text; none when empty.
  bool driversGiven = false;
  std::string drivers;
};

TEST(SoundDriversTest, AsksForJackOnlyWhereItsServerMayRunOrTheUserChose) {
  // In a configuration file, only a drivers entry in the general section, or before any section,
  // and a real setting under jack count as the user's choice; the same words in a comment or under
  // alsa do not.
  const std::vector<Case> cases{
      {"nothing runs", {}, false, "", false, "-jack,"},
      {"what clients and other programs leave",
       {"jack_db-0/", "jack_db-1000/", "sem.other"},
       false,
       "",
       false,
       "-jack,"},
      {"a JACK server", {"jack_db-0/", "jack_default_1000_0"}, false, "", false, ""},
      {"a JACK server that lets every user in", {"jack_default_0"}, false, "", false, ""},
      {"an older JACK server's folder", {"jack-1000/"}, false, "", false, ""},
      {"PipeWire, which serves JACK's clients", {}, true, "", false, ""},
      {"the user's own list", {}, false, "", true, ""},
      {"a file that lists drivers", {}, false, "[general]\nDrivers = alsa\n", false, ""},
      {"a file that sets JACK up", {}, false, "[jack]\nspawn-server = true\n", false, ""},
      {"a file about something else, with the library's own sections and comments",
       {},
       false,
       "# drivers = jack\n[general]\nfrequency = 48000\n[jack]\n#spawn-server = true\n[alsa]\n"
       "drivers = x\n",
       false,
       "-jack,"},
      {"a list of drivers before any section", {}, false, "drivers = pulse,\n", false, ""},
  };
  for (const Case& each : cases) {
    // New for each case, so that no mark of one case is found by the next.
    const support::ScratchFolder folder;
    SoundMachine machine{.sharedMemory = folder / "shm",
                         .runtime = folder / "run",
                         .libraryFiles = {folder / "missing.conf"},
                         .driversGiven = each.driversGiven};
    std::filesystem::create_directories(machine.sharedMemory);
    std::filesystem::create_directories(machine.runtime);
    for (const std::string& name : each.sharedMemory) {
      if (name.ends_with('/')) {
        std::filesystem::create_directory(machine.sharedMemory / name.substr(0, name.size() - 1));
      } else {
        folder.Write("shm/" + name, "");
      }
    }
    if (each.pipeWire) folder.Write("run/pipewire-0", "");
    if (!each.libraryFile.empty()) {
      // Comes second in the list, behind a file that does not exist and must be passed over.
      machine.libraryFiles.emplace_back(folder.Write("alsoft.conf", each.libraryFile));
    }
    EXPECT_EQ(SoundDrivers(machine), each.drivers) << each.what;
  }
}

TEST(SoundDriversTest, AMachineWithoutItsFoldersAsksForAllButJack) {
  const support::ScratchFolder folder;
  EXPECT_EQ(SoundDrivers({.sharedMemory = folder / "none", .runtime = {}}), "-jack,");
}

}  // namespace
}  // namespace desktop
