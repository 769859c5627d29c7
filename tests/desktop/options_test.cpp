/*
 * Checks the command line of the game from its text to the device that a Machine builds from it.
 * Most tests call the reading function directly with a made-up argument list; the last one starts
 * the real program, to see how it behaves on a data folder that is already held. The help text is
 * also compared with the table in the README, so the two have to be changed together.
 */
#include "desktop/options.h"

#include <gmock/gmock.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include "desktop/machine.h"
#include "engine/ports/input.h"
#include "engine/services/files.h"
#include "support/scratch.h"

namespace desktop {
namespace {

// Puts the program's name in front, as a real argument list has it. No value means that the game
// should go on; a number is the status to exit with, 0 after the help and 2 after a bad option.
std::optional<int> Read(std::vector<const char*> arguments, DeviceOptions& options) {
  arguments.insert(arguments.begin(), "bin/lumo-pip");
  return ReadCommandLine(static_cast<int>(arguments.size()), arguments.data(), "", options);
}

TEST(DeviceOptionsTest, ReachThePorts) {
  DeviceOptions options;
  // The screen is given twice, and the later value has to win.
  ASSERT_EQ(Read({"--screen", "full", "--screen", "400x180", "--data-dir", "here", "--language",
                  "pt_BR", "--offline", "--installed", "a.b,c.d", "--content-url",
                  "http://content.example", "--shelf-url", "file:///shelf/"},
                 options),
            std::nullopt);
  engine::SimulatedClock clock;
  engine::InputQueue input;
  const Machine machine(Machine::Kind::Headless, options, clock, input);
  const engine::Device& device = machine.device;
  EXPECT_EQ(device.screen.Size(), engine::Vec2(400, 180));
  // The relative folder "here" must come out as an absolute path.
  EXPECT_THAT(device.dataFolder, testing::MatchesRegex("/.*here"));
  EXPECT_EQ(device.phone.LanguageCode(), "pt-BR");
  EXPECT_EQ(device.web.Reach(), engine::Reachability::Unreachable);
  EXPECT_THAT(machine.phone.installed, testing::ElementsAre("a.b", "c.d"));
  // The two addresses are brought into opposite forms: the content address gains a slash at its
  // end and the shelf address loses its own.
  EXPECT_EQ(device.build.contentUrl, "http://content.example/");
  EXPECT_EQ(device.build.shelfUrl, "file:///shelf");
}

TEST(DeviceOptionsTest, ABadOneGetsOneLineAndStatusTwo) {
  // The first word of each command is the option that the message must name. "--screen" alone
  // lacks its value, and /dev/null exists but cannot be a folder.
  const std::vector<const char*> commands[] = {
      {"--screen", "800"},         {"--screen", "0x600"},
      {"--screen", "800x600x"},    {"--screen"},
      {"--language", "a/b"},       {"--content-url", "content.example"},
      {"--data-dir", "/dev/null"}, {"--colour"},
  };
  for (const auto& command : commands) {
    DeviceOptions options;
    testing::internal::CaptureStderr();
    EXPECT_EQ(Read(command, options), 2);
    // MatchesRegex has to match the whole text, so a second line of output would fail here.
    EXPECT_THAT(testing::internal::GetCapturedStderr(),
                testing::MatchesRegex(std::string("lumo-pip: [^\n]*") + command[0] + "[^\n]*\n"));
  }
}

/// Each option of the README's table as it writes it, such as "--installed ID,...".
std::vector<std::string> OptionsOfTheReadme() {
  std::ifstream readme(LUMO_README);
  const std::regex written("`(--[^`]*)`");
  std::vector<std::string> options;
  for (std::string line; std::getline(readme, line);) {
    if (!line.starts_with("| `--")) continue;
    // The search starts at 1 to skip the bar that opens the row. Only the first cell is read, so
    // options mentioned in a description do not count.
    const std::string cell = line.substr(0, line.find('|', 1));
    // One cell may name several options, each in its own backquotes.
    for (std::sregex_iterator it(cell.begin(), cell.end(), written), end; it != end; ++it) {
      options.push_back((*it)[1]);
    }
  }
  return options;
}

// An option without a value has no space; find then gives npos and substr returns the whole text.
std::string NameOf(const std::string& option) { return option.substr(0, option.find(' ')); }

TEST(DeviceOptionsTest, TheHelpWritesEachOptionAsTheReadmeDoes) {
  DeviceOptions options;
  testing::internal::CaptureStdout();
  EXPECT_EQ(Read({"--help"}, options), 0);
  std::istringstream help(testing::internal::GetCapturedStdout());
  std::vector<std::string> listed;
  for (std::string line; std::getline(help, line);) {
    // Takes the text from the dashes up to the next two spaces, where the description begins: "
    // --offline  Some words" gives "--offline".
    if (line.starts_with("  --")) listed.push_back(line.substr(2, line.find("  ", 2) - 2));
  }

  std::vector<std::string> readme = OptionsOfTheReadme(), names, listedNames;
  std::ranges::transform(readme, std::back_inserter(names), NameOf);
  std::ranges::transform(listed, std::back_inserter(listedNames), NameOf);
  // Names are compared in both directions, so an option that only one side lists fails. The loop
  // below then compares how their values are written.
  EXPECT_THAT(listedNames, testing::UnorderedElementsAreArray(names));
  for (const std::string& option : readme) {
    // The help may add other choices after a bar: "--screen WxH|full".
    EXPECT_THAT(listed,
                testing::Contains(testing::AnyOf(option, testing::StartsWith(option + "|"))))
        << option;
  }
}

TEST(DeviceOptionsTest, TheLanguageComesFromTheLocale) {
  EXPECT_EQ(LanguageOfLocale("de_AT.UTF-8"), "de-AT");
  EXPECT_EQ(LanguageOfLocale("sr_RS@latin"), "sr-RS");
  // The C locale names no language, so the default is used.
  EXPECT_EQ(LanguageOfLocale("C.UTF-8"), "en-US");
}

/// Each file under `folder` with its bytes.
std::map<std::string, std::string> Contents(const std::string& folder) {
  std::map<std::string, std::string> contents;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    // Folders are entered too, so even a new empty one changes the result. What cannot be read
    // counts as empty.
    contents[entry.path().string()] = engine::ReadFile(entry.path()).value_or("");
  }
  return contents;
}

TEST(DeviceOptionsTest, ASecondGameOnAHeldDataFolderSaysSoInOneLineAndTouchesNothing) {
  support::ScratchFolder folder;
  DeviceOptions options;
  options.dataFolder = folder / "data";
  // This process plays the part of the first game and holds the folder while the second one
  // starts.
  ASSERT_EQ(HoldDataFolder(options), "");
  folder.Write("data/preferences.json", R"({"music": 0})");
  folder.Write("data/log.txt", "the first game's log\n");
  const auto before = Contents(folder / "data");
  // The game itself, as ./play starts it.
  const std::string command =
      "LUMO_PIP_LOG=file " LUMO_PIP " --data-dir " + folder / "data" + " 2>&1";
  FILE* game = popen(command.c_str(), "r");
  ASSERT_NE(game, nullptr);
  std::string said;
  // Reads until the program closes its output; fread then gives 0, which ends the loop.
  for (char chunk[256]; const std::size_t count = std::fread(chunk, 1, sizeof chunk, game);) {
    said.append(chunk, count);
  }
  const int status = pclose(game);
  EXPECT_THAT(said, testing::MatchesRegex("lumo-pip: another game is running on the data folder " +
                                          folder / "data" + ": [^\n]*\n"));
  // A program killed by a signal has no exit status, so that is ruled out before the status is
  // compared.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
  EXPECT_EQ(Contents(folder / "data"), before);
}

}  // namespace
}  // namespace desktop
