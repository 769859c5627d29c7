/*
 * Tests writing large files on worker threads while the app goes on running frames. A write's
 * callback runs on the worker and refers to variables of the test, so a test must wait for the
 * writer to be idle, or for the app to end, before those variables go away.
 */
#include "game/parents/big_file_transfer.h"

#include <sys/resource.h>

#include <atomic>
#include <csignal>
#include <latch>

#include "engine/ports/device.h"
#include "engine/services/files.h"
#include "support/app_test.h"

namespace {

using TesselUtils::BigFileTransfer;

class FileWriter : public support::AppTest {
 protected:
  FileWriter() {
    // Comes before any write, since a write into a folder that does not exist fails.
    MakeFolder(device.dataFolder);
    EnterScene("  - {name: Writer, components: {BigFileTransfer: {}}}");
  }

  /// The workers run on real time, so this gives up only with the test's own time limit.
  void Settle() {
    // Frames keep running while the workers do, and yielding gives them the processor in between.
    while (!The<BigFileTransfer>().Idle()) {
      Frames();
      std::this_thread::yield();
    }
  }
  std::optional<bool> Write(const std::string& data, const std::string& to) {
    // Stays empty if the callback is not called, which a comparison with false would not let pass.
    // Settling before the return keeps the callback from writing to a variable that is gone.
    std::optional<bool> answer;
    BigFileTransfer::WriteAllBytesAsync(data, to, [&answer](bool written) { answer = written; });
    Settle();
    return answer;
  }

  const std::string path = device.dataFolder + "/big";
};

TEST_F(FileWriter, WritesOnAnotherThreadWhileFramesAndScenesGoOn) {
  // Holds the callback back, so the write is certain to be unfinished while the scene changes and
  // the frames run.
  std::latch mayEnd(1);
  std::thread::id worker;
  BigFileTransfer::WriteAllBytesAsync("data", path, [&](bool written) {
    EXPECT_TRUE(written);
    worker = std::this_thread::get_id();
    mayEnd.wait();
  });
  EnterScene("  - {name: Other}", "Later");
  Frames(5);
  EXPECT_FALSE(Named("BigFileTransfer1").Get<BigFileTransfer>().Idle());
  // Has to come before Settle(), which would otherwise wait without end for a callback that is
  // itself waiting.
  mayEnd.count_down();
  Settle();
  EXPECT_NE(worker, std::this_thread::get_id());
  EXPECT_EQ(ReadFile(path), "data");
}

TEST_F(FileWriter, AFailedWriteSaysSoAndLeavesTheEarlierFile) {
  EXPECT_EQ(Write("data", device.dataFolder + "/nowhere/big"), false);
  ASSERT_EQ(Write("earlier", path), true);

  rlimit usual{};
  getrlimit(RLIMIT_FSIZE, &usual);
  // Lowers the soft limit so that a file may not grow past 1000 bytes, and keeps the hard one so
  // that the old limit can be set again.
  const rlimit fullDisk{1000, usual.rlim_max};
  // Going past the limit raises this signal, which by default ends the process. Ignored, it lets
  // the write return an error instead.
  std::signal(SIGXFSZ, SIG_IGN);
  setrlimit(RLIMIT_FSIZE, &fullDisk);
  const std::optional<bool> answer = Write(std::string(5000, 'x'), path);
  setrlimit(RLIMIT_FSIZE, &usual);
  EXPECT_EQ(answer, false);
  EXPECT_EQ(ReadFile(path), "earlier");
}

TEST_F(FileWriter, OfSeveralWritesToOnePathTheLastEndsUpInTheFile) {
  // Long writes race a short one. Were they to finish out of order or mix, the file would hold x's
  // instead of the round's number.
  for (int round = 0; round < 30; ++round) {
    for (int earlier = 0; earlier < 3; ++earlier) {
      BigFileTransfer::WriteAllBytesAsync(std::string(200'000, 'x'), path,
                                          [](bool written) { EXPECT_TRUE(written); });
      // Lets the next write meet this one at different stages.
      std::this_thread::sleep_for(std::chrono::microseconds(40 * round * earlier));
    }
    ASSERT_EQ(Write(std::to_string(round), path), true);
    ASSERT_EQ(ReadFile(path), std::to_string(round));
  }
}

TEST_F(FileWriter, TheAppEndsOnlyAfterItsWrites) {
  const std::string data(4'000'000, 'x');
  std::atomic<bool> written = false;
  BigFileTransfer::WriteAllBytesAsync("first", path, nullptr);
  BigFileTransfer::WriteAllBytesAsync(data, path, [&](bool flag) { written = flag; });
  // Ends the app with both writes under way, so it has to wait for them.
  Restart();
  EXPECT_TRUE(written);
  // Compares inside EXPECT_TRUE so that a failure does not print four million characters.
  EXPECT_TRUE(ReadFile(path) == data);
}

}  // namespace
