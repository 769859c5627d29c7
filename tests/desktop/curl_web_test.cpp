#include "desktop/curl_web.h"

#include <gmock/gmock.h>

#include <chrono>
#include <thread>

#include "support/loopback_server.h"
#include "support/scratch.h"

namespace desktop {
namespace {

using engine::WebAnswer;

class CurlWebTest : public testing::Test {
 protected:
  /// The device's clock stands still meanwhile; the limit only keeps a broken test from hanging.
  void PollUntil(const std::function<bool()>& reached) {
    for (int polls = 0; polls < 60'000 && !reached(); ++polls) {
      web.Poll();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(reached());
  }

  WebAnswer Fetch(const std::string& url) {
    const auto answer = web.Get(url);
    PollUntil([&] { return answer->done; });
    return *answer;
  }

  support::ScratchFolder folder;
  support::LoopbackServer server;
  engine::SimulatedClock clock;
  CurlWeb web{clock};
};

TEST_F(CurlWebTest, AServerAndAFolderAnswerAlike) {
  const std::string bytes("one\0two", 7);
  server.Serve("/a b", {bytes});
  folder.Write("a b", bytes);
  for (const std::string& base : {server.Url("/"), "file://" + folder / ""}) {
    SCOPED_TRACE(base);
    const WebAnswer found = Fetch(base + "a b");
    EXPECT_THAT(found, testing::FieldsAre(true, 1, 200, "", bytes));
    for (const char* name : {"missing", ""}) {
      const WebAnswer missing = Fetch(base + name);
      EXPECT_THAT(missing, testing::FieldsAre(true, 1, 404, "HTTP 404 Not Found", "Not Found"));
      EXPECT_TRUE(missing.HttpError() && !missing.NetworkError());
    }
  }
}

TEST_F(CurlWebTest, ASlowAnswerGoesOnAndFailsOnlyAfterThirtySecondsWithoutAByte) {
  server.Serve("/slow", {.body = std::string(1000, 'x'), .allowedBytes = 250});
  const auto answer = web.Get(server.Url("/slow"));
  PollUntil([&] { return answer->progress == 0.25f; });
  clock.Advance(29);
  server.Allow("/slow", 500);
  PollUntil([&] { return answer->progress == 0.5f; });
  clock.Advance(29.5);
  web.Poll();
  EXPECT_FALSE(answer->done);
  clock.Advance(0.5);
  web.Poll();
  EXPECT_TRUE(answer->NetworkError());
}

TEST_F(CurlWebTest, WhatIsNotAWholeAndSafeAnswerIsANetworkErrorWithoutABody) {
  web.maxBodyBytes = 100;
  const std::string large(101, 'x');
  server.Serve("/cut", {.body = "abcdef", .allowedBytes = 3, .dropsInsteadOfPausing = true});
  server.Serve(
      "/cut-chunks",
      {.body = "abcdef", .allowedBytes = 3, .dropsInsteadOfPausing = true, .tellsLength = false});
  server.Serve("/large", {large});
  server.Serve("/endless", {.body = large, .tellsLength = false});
  server.Serve("/circle", {.redirectTo = "/circle"});
  server.Serve("/to-file", {.redirectTo = "file://" + folder.Write("secret", "secret")});
  for (const std::string& url :
       {server.Url("/cut"), server.Url("/cut-chunks"), server.Url("/large"), server.Url("/endless"),
        server.Url("/circle"), server.Url("/to-file"), "file://" + folder.Write("large", large),
        "FILE://" + folder / "secret", std::string("http://127.0.0.1:1/"), std::string()}) {
    const WebAnswer answer = Fetch(url);
    EXPECT_TRUE(answer.NetworkError()) << url;
    EXPECT_NE(answer.error, "") << url;
    EXPECT_EQ(answer.body, "") << url;
  }
}

TEST_F(CurlWebTest, ARedirectToAServerIsFollowed) {
  server.Serve("/old", {.redirectTo = server.Url("/new")});
  server.Serve("/new", {"here"});
  EXPECT_EQ(Fetch(server.Url("/old")).body, "here");
}

TEST_F(CurlWebTest, OfflineNothingReachesAServerButFilesAreRead) {
  web.offline = true;
  EXPECT_EQ(web.Reach(), engine::Reachability::Unreachable);
  EXPECT_TRUE(Fetch(server.Url("/any")).NetworkError());
  EXPECT_THAT(server.Requests(), testing::IsEmpty());
  const std::string large(3 << 20, 'x');
  EXPECT_TRUE(Fetch("file://" + folder.Write("large", large)).body == large);
}

}  // namespace
}  // namespace desktop
