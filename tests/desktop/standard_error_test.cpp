#include "desktop/standard_error.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gmock/gmock.h>

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "engine/base/log.h"
#include "engine/services/files.h"
#include "support/scratch.h"

extern char** environ;

namespace desktop {
namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;
using testing::HasSubstr;

/// A program that writes to the standard error it was given.
pid_t Start(const std::string& script) {
  const char* arguments[] = {"sh", "-c", script.c_str(), nullptr};
  pid_t child = -1;
  EXPECT_EQ(posix_spawnp(&child, "sh", nullptr, nullptr, const_cast<char**>(arguments), environ),
            0);
  return child;
}

/// The test's own standard error, given back at the end of the test.
class KeptStandardError {
 public:
  KeptStandardError() : kept_(fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0)) {}
  ~KeptStandardError() {
    dup2(kept_, STDERR_FILENO);
    close(kept_);
  }
  KeptStandardError(const KeptStandardError&) = delete;
  KeptStandardError& operator=(const KeptStandardError&) = delete;

 private:
  int kept_;
};

/// What a file holds on the disk; nothing while the log sets it aside.
std::uintmax_t SizeOf(const fs::path& path) {
  std::error_code missing;
  const std::uintmax_t size = fs::file_size(path, missing);
  return missing ? 0 : size;
}

std::string Contents(const fs::path& path) { return engine::ReadFile(path).value_or(""); }

TEST(StandardErrorLinesTest, PassesOnTheLinesOfThisProgramAndOfThoseItStarts) {
  const KeptStandardError kept;
  support::ScratchFolder folder;
  std::mutex guard;
  std::vector<std::string> lines;
  const std::string after = folder.Write("after.txt", "before\n");
  {
    StandardErrorLines taken(
        [&](std::string_view line) {
          const std::lock_guard lock(guard);
          lines.emplace_back(line);
        },
        8);
    ASSERT_TRUE(taken.Taking());
    ASSERT_EQ(write(STDERR_FILENO, "one\ntw", 6), 6);
    std::fprintf(stderr, "o\nthree\n");
    int status = 0;
    waitpid(Start("echo child >&2; printf 'a line longer than eight' >&2"), &status, 0);
    ASSERT_EQ(status, 0);
    taken.Stop(after);
    // From here, standard error is what it was pointed at.
    std::fprintf(stderr, "after\n");
  }
  EXPECT_THAT(lines,
              ElementsAre("one", "two", "three", "child", "a line l", "onger th", "an eight"));
  EXPECT_EQ(Contents(after), "before\nafter\n");
}

TEST(StandardErrorLinesTest, KeepsTheLogInItsBoundUnderAProgramThatWritesWithoutEnd) {
  const KeptStandardError kept;
  support::ScratchFolder folder;
  const fs::path path = folder / "log.txt";
  constexpr std::uintmax_t kLimit = 16 * 1024;
  std::mutex guard;
  std::condition_variable rolled;
  int opened = 0;
  engine::LogFile file(path, kLimit, [&](std::FILE*) {
    const std::lock_guard lock(guard);
    ++opened;
    rolled.notify_all();
  });
  ASSERT_EQ(file.Failure(), "");
  const engine::LogCapture capture(
      [&file](engine::LogLevel level, std::string_view line) { file.Write(level, line); });
  StandardErrorLines taken([](std::string_view line) { engine::Log(line); }, kLimit / 16);
  const pid_t child = Start("while :; do echo 'a library that never stops talking' >&2; done");
  // The bound holds however long the flood goes on: it is looked at over several roll-overs.
  {
    std::unique_lock lock(guard);
    ASSERT_TRUE(rolled.wait_for(lock, std::chrono::minutes(2), [&] { return opened > 4; }));
  }
  // A line, cut at a sixteenth of the limit, may pass the limit once; the heading of each file
  // is a line too.
  constexpr std::uintmax_t kMost = kLimit + kLimit / 16 + 40;
  EXPECT_LE(SizeOf(path), kMost);
  EXPECT_LE(SizeOf(file.OlderPath()), kMost);
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  // Where the file to go on with cannot be opened, standard error writes into nothing, and the
  // program goes on.
  taken.Stop(folder / "no/such/log.txt");
  std::fprintf(stderr, "into nothing\n");
  EXPECT_LE(SizeOf(path), kMost);
  EXPECT_THAT(Contents(file.OlderPath()), HasSubstr("\na library that never stops talking\n"));
}

}  // namespace
}  // namespace desktop
