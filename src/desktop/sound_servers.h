#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace desktop {

/// What a machine shows of its sound servers and of how its sound library is set up.
struct SoundMachine {
  /// Where a JACK server puts its sockets.
  std::filesystem::path sharedMemory = "/dev/shm";
  /// The user's runtime folder, where PipeWire, which also serves JACK's clients, has its socket;
  /// empty when there is none.
  std::filesystem::path runtime;
  /// The sound library's own configuration files, which need not all be there.
  std::vector<std::filesystem::path> libraryFiles;
  /// The user gave the sound library its list of drivers.
  bool driversGiven = false;

  /// This machine's, read from the environment.
  static SoundMachine ThisOne();
};

/// The list of drivers for the sound library to try, in the form of its `ALSOFT_DRIVERS`: all of
/// its own but JACK where no JACK server runs, since asking for one that is not there loads its
/// libraries and waits on it. Empty where the library's own choice stands: where a JACK server may
/// run, and where the user has set up the drivers or JACK.
std::string SoundDrivers(const SoundMachine& machine);

}  // namespace desktop
