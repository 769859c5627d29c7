/*
 * Checks a size-limited log that fills one file, sets it aside as the older one and starts
 * another. Several tests read the files back while the LogFile still has them open, so they see
 * what has reached the file and not what waits in a buffer. Each test works in a scratch folder
 * declared before the log, so the log is gone before the folder is.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/base/log.h"
#include "support/scratch.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using testing::EndsWith;
using testing::HasSubstr;
using testing::StartsWith;

std::string Contents(const fs::path& path) {
  std::ifstream file(path);
  std::stringstream text;
  // A missing or empty file gives an empty string; inserting an empty buffer only sets failbit on
  // text.
  text << file.rdbuf();
  return text.str();
}

TEST(LogFileTest, KeepsEachLineOnTheDiskAsItIsWrittenAfterALineThatSaysWhen) {
  support::ScratchFolder folder;
  const fs::path path = folder / "new/log.txt";
  LogFile log(path, 1000);
  ASSERT_EQ(log.Failure(), "");
  log.Write(LogLevel::Debug, "Download failed");
  log.Write(LogLevel::Error, "no such sprite");
  const std::string text = Contents(path);
  EXPECT_THAT(text, StartsWith("---- 20"));
  EXPECT_THAT(text, EndsWith(" UTC\nDownload failed\nerror: no such sprite\n"));
}

TEST(LogFileTest, HoldsAtMostTwiceItsLimitHoweverMuchItIsTold) {
  support::ScratchFolder folder;
  const fs::path path = folder / "log.txt";
  int opened = 0;
  LogFile log(path, 1600, [&opened](std::FILE*) { ++opened; });
  // About 8,900 bytes in all, more than five times the limit, so the file is set aside again and
  // again.
  for (int i = 0; i < 1000; ++i) log.Write(LogLevel::Debug, "line " + std::to_string(i));
  log.Write(LogLevel::Debug, std::string(100'000, 'x'));
  EXPECT_LE(fs::file_size(path), 1600 + 100 + 20);
  EXPECT_LE(fs::file_size(log.OlderPath()), 1600 + 100 + 20);
  EXPECT_EQ(log.OlderPath(), folder / "log.1.txt");
  EXPECT_GT(opened, 2);
  // The newest lines are the ones kept, and a long one is cut.
  EXPECT_THAT(Contents(path), HasSubstr("xxx... (cut)\n"));
  EXPECT_THAT(Contents(path) + Contents(log.OlderPath()), HasSubstr("line 999\n"));
}

TEST(LogFileTest, CountsWhatOthersWroteIntoTheSameFile) {
  support::ScratchFolder folder;
  const fs::path path = folder / "log.txt";
  LogFile log(path, 1000);
  std::ofstream(path, std::ios::app) << std::string(5000, 'o');
  log.Write(LogLevel::Debug, "after");
  // The stamp line holds no 'o', so find gives its length: the older file is that line plus the
  // 5000 foreign bytes, and "after" went into the new one.
  EXPECT_EQ(fs::file_size(log.OlderPath()), 5000 + Contents(log.OlderPath()).find('o'));
  EXPECT_THAT(Contents(path), EndsWith("UTC\nafter\n"));
}

TEST(LogFileTest, StartsAgainEmptyWhereTheFullFileCannotBeSetAside) {
  support::ScratchFolder folder;
  const fs::path path = folder / "log.txt";
  // A folder with a file in it stands at the older path, so the log cannot be renamed over it.
  fs::create_directories(folder / "log.1.txt");
  folder.Write("log.1.txt/kept", "");
  LogFile log(path, 100);
  for (int i = 0; i < 100; ++i) log.Write(LogLevel::Debug, "line " + std::to_string(i));
  EXPECT_LE(fs::file_size(path), 100 + 40);
  EXPECT_TRUE(fs::exists(folder / "log.1.txt/kept"));
}

TEST(LogFileTest, SaysWhyItCannotOpenAndThenWritesNothing) {
  support::ScratchFolder folder;
  // A plain file stands where the path needs a folder.
  const std::string blocker = folder.Write("file", "");
  LogFile log(fs::path(blocker) / "log.txt", 1000);
  EXPECT_EQ(log.Failure(), "Not a directory");
  log.Write(LogLevel::Debug, "lost");
}

}  // namespace
}  // namespace engine
