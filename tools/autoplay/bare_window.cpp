/*
 * Starts programs through a shell, times each up to the log line that tells of its first picture,
 * and reads its memory from /proc before killing it. The comparison alternates the bare window
 * with the game and takes the median time of each. The caller's peak memory is set beside that of
 * one more bare launch, made offscreen.
 */
#include "autoplay/bare_window.h"

#include <signal.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <vector>

#include "autoplay/fresh_folder.h"
#include "desktop/system_clock.h"

namespace autoplay {
namespace {

constexpr int kLaunches = 7;
constexpr double kMegabyte = 1 << 20;

struct Launch {
  double seconds;
  double peakBytes;
  auto operator<=>(const Launch&) const = default;
};

/// Runs a shell command until it logs its first picture.
Launch LaunchUntilPicture(const std::string& command) {
  // The shell prints its own process number, and exec then puts the command in its place, so the
  // number is the program's own: /proc and the kill reach it and not a parent.
  FILE* log = popen(("echo $$; exec " + command + " 2>&1").c_str(), "r");
  int process = 0;
  if (!log || std::fscanf(log, "%d", &process) != 1) throw std::runtime_error("cannot run a shell");
  const desktop::SystemClock clock;
  bool shown = false;
  for (char line[256]; !shown && std::fgets(line, sizeof line, log);) {
    shown = std::string_view(line).starts_with("The first picture is shown");
  }
  // Braces evaluate from left to right, so reading /proc adds nothing to the time. Both come
  // before the kill, which takes the memory figures away.
  const Launch launch{clock.Seconds(), ProcessBytes("VmHWM:", std::to_string(process))};
  // pclose waits for the program to end, so the kill must come first.
  kill(process, SIGKILL);
  pclose(log);
  if (!shown) throw std::runtime_error("no picture came of " + command);
  return launch;
}

// Makes one shell word of any text: it's becomes 'it'\''s'.
std::string Quoted(const std::string& word) {
  std::string quoted = "'";
  for (const char letter : word) quoted += letter == '\'' ? "'\\''" : std::string(1, letter);
  return quoted + "'";
}

Launch Median(std::vector<Launch> launches) {
  std::ranges::sort(launches);
  return launches[launches.size() / 2];
}

}  // namespace

// The kernel counts in kB, so a figure of 2048 gives 2097152. A missing key or process gives 0.
double ProcessBytes(std::string_view key, const std::string& process) {
  std::ifstream status("/proc/" + process + "/status");
  double kilobytes = 0;
  for (std::string word; status >> word;) {
    if (word == key) status >> kilobytes;
  }
  return kilobytes * 1024;
}

void CompareWithBareWindow(engine::Vec2 screen, double peakBytes) {
  const auto folder = std::filesystem::read_symlink("/proc/self/exe").parent_path();
  const glm::ivec2 pixels = screen;
  const std::string size = std::to_string(pixels.x) + "x" + std::to_string(pixels.y);
  const FreshFolder data;
  const std::string bare = Quoted(folder / "bare-window") + " " + size;
  const std::string game =
      Quoted(folder / "lumo-pip") + " --screen " + size + " --data-dir " + Quoted(data.path);

  std::vector<Launch> ofBare;
  std::vector<Launch> ofGame;
  // Taking turns lets a slow spell of the machine fall on both programs.
  for (int turn = 0; turn < kLaunches; ++turn) {
    ofBare.push_back(LaunchUntilPicture(bare));
    ofGame.push_back(LaunchUntilPicture(game));
  }
  const double bareSeconds = Median(ofBare).seconds;
  const double gameSeconds = Median(ofGame).seconds;
  // Launches use the display if there is one, but the run's own memory was taken without.
  const double bareBytes = LaunchUntilPicture("env SDL_VIDEODRIVER=offscreen " + bare).peakBytes;

  std::printf("\n%-22s %8s %12s\n", "", "game", "bare window");
  std::printf("%-22s %8.0f %12.0f   %.2f times\n", "first picture ms", 1e3 * gameSeconds,
              1e3 * bareSeconds, gameSeconds / bareSeconds);
  std::printf("%-22s %8.1f %12.1f   %.1f more\n", "peak MB", peakBytes / kMegabyte,
              bareBytes / kMegabyte, (peakBytes - bareBytes) / kMegabyte);
}

}  // namespace autoplay
