/*
 * Reads the command line, sets up a simulated tablet with its player, monkey and watchers, and
 * plays a script, packs or both. After the options are read, the exit code is 0 for a run that
 * finished with its packs whole and no logged error, 1 for one that failed, and 2 for one that
 * could not begin. With --keep-going, PlayPack catches a pack's Failure and the run goes on;
 * otherwise it ends in Run, which reports the scene, frame and seed.
 */
#include <CLI/CLI.hpp>
#include <cstdio>
#include <iostream>

#include "autoplay/bench.h"
#include "autoplay/fresh_folder.h"
#include "autoplay/referee.h"
#include "autoplay/script.h"
#include "autoplay/wav_file.h"
#include "desktop/heap.h"

namespace autoplay {
namespace {

// The command line fills this in. Run takes a copy, because it completes the data folder and the
// picture settings itself.
struct Options {
  Tablet::Settings tablet;
  Photographer::Settings pictures;
  std::string script;
  std::string pack;
  int rounds = 1;
  double monkeySeconds = 0;
  std::string wav;
  bool bench = false;
};

// The fields are bound by reference and written during parsing, so the options must outlive it.
void AddOptions(CLI::App& app, Options& options) {
  auto* pack = app.add_option("--pack", options.pack, "Play from the intro through a whole pack")
                   ->type_name("NAME|all");
  app.add_option("--script", options.script, "First play the steps of a file; see docs/testing.md")
      ->type_name("FILE");
  app.add_option("--rounds", options.rounds, "Play the packs this many times over (default: 1)")
      ->type_name("N")
      ->check(CLI::Range(1, 1000))
      ->needs(pack);
  app.add_option("--monkey", options.monkeySeconds, "That long of random input, over the whole run")
      ->type_name("SECONDS")
      ->check(CLI::Range(0.0, 1e6))
      ->needs(pack);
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
  app.add_option("--wav", options.wav, "Write the mixed sound")->type_name("FILE");
  app.add_flag("--bench", options.bench, "Print what each scene costs, and each round's memory");
  // Either option will do, so neither can be marked as required; this looks at both once parsing
  // is over.
  app.final_callback([&options] {
    if (options.pack.empty() && options.script.empty())
      throw CLI::RequiredError("--pack or --script");
  });
  app.add_flag("--log", options.tablet.verbose, "Show the app's whole log, and every move");
  app.add_flag("--keep-going", options.tablet.keepGoing,
               "Play on past a logged error, as the device does, and say which packs were whole");
}

/// Throws for a name that the menu does not have.
std::vector<std::string> PacksNamed(const std::string& name) {
  std::vector<std::string> packs;
  for (const std::string& pack : PackNames()) {
    if (name == "all" || name == pack) packs.push_back(pack);
  }
  // The type matters: Run passes invalid_argument on to main, so a wrong name ends with code 2 and
  // not as a failed run.
  if (packs.empty()) throw std::invalid_argument("--pack: there is no pack " + name);
  return packs;
}

/// The pack from the menu through its activities and back; or, when the run keeps going, false
/// with a line that says why it was not whole, and the menu again.
bool PlayPack(const Options& options, const Cast& cast, const std::string& pack) {
  try {
    cast.player.Choose(pack);
    cast.player.PlayPack();
    if (options.tablet.keepGoing) {
      std::printf("%-22s whole\n", pack.c_str());
      // Flushed so that each result shows as it comes, also when stdout is a pipe or a file.
      std::fflush(stdout);
    }
    return true;
  } catch (const Failure& failure) {
    // Only a Failure can be played past. Other exceptions leave this function even when the run
    // keeps going.
    if (!options.tablet.keepGoing) throw;
    std::printf("%-22s not whole: %s\n", pack.c_str(), failure.what());
    std::fflush(stdout);
  }
  // Where the game has not led back to the menu by itself, a child would start it again.
  if (cast.tablet.visit.scene != kMenu) cast.tablet.Launch();
  return false;
}

/// Whether every pack was played whole.
bool PlayPacks(const Options& options, const Cast& cast, Bench* bench) {
  const std::vector<std::string> packs = PacksNamed(options.pack);
  std::vector<std::string> broken;
  for (int round = 0; round < options.rounds; ++round) {
    for (const std::string& pack : packs) {
      // Shared out evenly: 600 seconds over 2 rounds of 5 packs give 60 to each. Allow starts
      // afresh, so what one pack leaves unused is not carried to the next.
      cast.monkey.Allow(options.monkeySeconds / options.rounds / packs.size());
      if (!PlayPack(options, cast, pack)) broken.push_back(pack);
    }
    if (bench) bench->EndRound();
  }
  if (options.tablet.keepGoing) {
    std::string list;
    for (const std::string& pack : broken) list += " " + pack;
    // Counts plays and not names: 3 packs in 2 rounds with one failure print "5 of 6". A pack that
    // fails in both rounds is listed twice.
    std::printf("%zu of %zu packs played whole%s%s\n",
                packs.size() * options.rounds - broken.size(), packs.size() * options.rounds,
                broken.empty() ? "" : "; not whole:", list.c_str());
  }
  return broken.empty();
}

/// False when the run fails. Throws when it cannot begin.
bool Run(Options options) {
  std::optional<Script> script;
  // Whatever throws between here and the try block below reaches main and ends with code 2.
  if (!options.script.empty()) script.emplace(options.script);
  std::optional<WavFile> wav;
  if (!options.wav.empty()) wav.emplace(options.wav, desktop::OpenAlSpeaker::kRate);
  std::optional<FreshFolder> fresh;
  std::string& dataFolder = options.tablet.device.dataFolder;
  // The fresh folder is held by an optional declared before the tablet, so it outlasts the tablet
  // that uses it. The reference writes its path straight into the tablet's settings.
  if (dataFolder.empty()) dataFolder = fresh.emplace().path;
  options.pictures.ofEachScene = !options.pack.empty() && !options.pictures.folder.empty();

  // Most of these take earlier ones in their constructors, so the order must stay. They are also
  // destroyed in reverse, the tablet last.
  Tablet tablet(options.tablet);
  Hand hand(tablet);
  Monkey monkey(tablet, hand, options.tablet.seed);
  Player player(tablet, hand, monkey, options.tablet.seed);
  Photographer photographer(tablet, options.pictures);
  Referee referee(tablet);
  // True only when the player acts alone, with neither a script nor time for the monkey.
  referee.expectsMainRoad = !script && options.monkeySeconds == 0;
  tablet.watchers = {&referee, &player, &photographer};
  std::optional<Bench> bench;
  // The watchers are plain pointers. The address of the bench inside the optional holds as long as
  // it is not emplaced again.
  if (options.bench) tablet.watchers.push_back(&bench.emplace(tablet));
  // Without heard, the speaker would start no real voices and there would be nothing to write. The
  // callback refers to wav, which is declared before the tablet and so outlives it.
  if (wav) {
    tablet.speaker.heard = true;
    tablet.machine.speaker.onMixed = [&wav](auto samples) { wav->Append(samples); };
  }

  bool finished = false;
  bool whole = true;
  try {
    const Cast cast{tablet, hand, player, monkey, photographer};
    tablet.Launch();
    if (script) script->Play(cast);
    if (!options.pack.empty()) whole = PlayPacks(options, cast, bench ? &*bench : nullptr);
    tablet.Close();
    finished = true;
  } catch (const std::invalid_argument&) {
    throw;
  } catch (const std::exception& failure) {
    tablet.journal.ShowRecent();
    std::cerr << "autoplay: failed in " << tablet.visit.Title() << " at frame " << tablet.Frames()
              << " with seed " << options.tablet.seed << ": " << failure.what() << '\n';
    if (!options.pictures.folder.empty()) photographer.Shoot("failure");
  }
  // The sound is flushed after a failure too, while the bench prints only for a run that reached
  // its end.
  if (wav) wav->Flush();
  if (bench && finished) bench->Print();
  // Even a run that kept going has failed where an error was logged.
  return finished && whole && tablet.journal.Errors() == 0;
}

}  // namespace
}  // namespace autoplay

int main(int argc, char** argv) {
  using namespace autoplay;
  desktop::PrepareHeap();
  Options options;
  if (const auto status = desktop::ReadCommandLine(
          argc, argv, "Plays Lumo Pip without a window, on a simulated clock.",
          options.tablet.device, [&](CLI::App& app) { AddOptions(app, options); })) {
    return *status;
  }
  try {
    return Run(options) ? 0 : 1;
  } catch (const std::exception& failure) {
    std::cerr << "autoplay: " << failure.what() << '\n';
    return 2;
  }
}
