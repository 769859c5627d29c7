/*
 * Fetches from a loopback server and from file URLs through CurlWeb and checks the answers field
 * by field. Requests advance only while the test calls Poll, and the limits on slow answers follow
 * a simulated clock that the tests move by hand. Half a minute of stalling therefore costs no real
 * waiting, and real time passes only in the short sleeps between polls.
 */
#include "desktop/curl_web.h"

#include <gmock/gmock.h>

#include <algorithm>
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
    // With a sleep of at least 1 ms after each poll, this gives up after a minute or a little
    // more.
    for (int polls = 0; polls < 60'000 && !reached(); ++polls) {
      web.Poll();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // This asks the condition once more, so it must be repeatable. A failure leaves only this
    // function: the caller runs on with an unfinished answer.
    ASSERT_TRUE(reached());
  }

  WebAnswer Fetch(const std::string& url, std::size_t largestBytes = 1 << 20) {
    const auto answer = web.Get(url, largestBytes);
    PollUntil([&] { return answer->done; });
    return *answer;
  }

  support::ScratchFolder folder;
  support::LoopbackServer server;
  engine::SimulatedClock clock;
  // Declared after the clock it is given, so it is built later and destroyed earlier.
  CurlWeb web{clock};
};

TEST_F(CurlWebTest, AServerAndAFolderAnswerAlike) {
  // The explicit length keeps the zero byte and what follows, so a body treated as a C string
  // would come out short.
  const std::string bytes("one\0two", 7);
  server.Serve("/a b", {bytes});
  folder.Write("a b", bytes);
  for (const std::string& base : {server.Url("/"), "file://" + folder / ""}) {
    SCOPED_TRACE(base);
    const WebAnswer found = Fetch(base + "a b");
    // FieldsAre goes by the order of declaration: done, progress, status, error, body, tooLarge. A
    // new or moved field in WebAnswer needs a change here.
    EXPECT_THAT(found, testing::FieldsAre(true, 1, 200, "", bytes, false));
    // The empty name asks for the folder itself, which has to be a 404 as well and not a listing.
    for (const char* name : {"missing", ""}) {
      const WebAnswer missing = Fetch(base + name);
      EXPECT_THAT(missing,
                  testing::FieldsAre(true, 1, 404, "HTTP 404 Not Found", "Not Found", false));
      EXPECT_TRUE(missing.HttpError() && !missing.NetworkError());
    }
  }
}

TEST_F(CurlWebTest, ASlowAnswerGoesOnWhileEachHalfMinuteBringsItsShare) {
  constexpr std::size_t kShare = engine::Web::kLeastBytesPerStall;
  server.Serve("/slow", {.body = std::string(4 * kShare, 'x'), .allowedBytes = kShare});
  const auto answer = web.Get(server.Url("/slow"), 1 << 20);
  // Each round lets one more quarter through, waits until it has arrived and then moves the clock
  // 29.5 s. The whole takes 118 s, far over half a minute, yet no half minute passes without its
  // share.
  for (std::size_t allowed = kShare; allowed <= 4 * kShare; allowed += kShare) {
    server.Allow("/slow", allowed);
    PollUntil([&] { return answer->progress == allowed / (4.f * kShare) || answer->done; });
    clock.Advance(29.5);
  }
  PollUntil([&] { return answer->done; });
  EXPECT_EQ(answer->body.size(), 4 * kShare);
}

TEST_F(CurlWebTest, AStallOrATrickleIsGivenUpWithinHalfAMinute) {
  const std::string body(1000, 'x');
  server.Serve("/stall", {.body = body, .allowedBytes = 250});
  const auto stalled = web.Get(server.Url("/stall"), 1 << 20);
  // The 250 bytes must have arrived before the clock moves, so that the half minute of this
  // request counts from second 0.
  PollUntil([&] { return stalled->progress == 0.25f; });

  // A byte every three seconds would take most of an hour.
  server.Serve("/trickle", {.body = body, .allowedBytes = 1});
  const auto trickle = web.Get(server.Url("/trickle"), 1 << 20);
  // One byte is let through every 3 s. The tenth round starts at second 27, moves the clock to 30,
  // and the poll at its end has to give up both requests.
  for (std::size_t bytes = 1; !trickle->done; ++bytes) {
    // Waiting for the byte before moving the clock ties each arrival to its second, however slow
    // the machine is.
    PollUntil([&] { return trickle->progress >= bytes / 1000.f || trickle->done; });
    ASSERT_LT(clock.Seconds(), 30);
    EXPECT_FALSE(stalled->done);
    clock.Advance(3);
    server.Allow("/trickle", bytes + 1);
    web.Poll();
  }
  EXPECT_EQ(clock.Seconds(), 30);
  // Both end at the same second but for different reasons: one brought too few bytes, the other
  // none.
  EXPECT_EQ(trickle->error, "The answer came too slowly");
  EXPECT_EQ(stalled->error, "The request made no progress");
  EXPECT_TRUE(trickle->NetworkError() && stalled->NetworkError());
}

TEST_F(CurlWebTest, WhatIsNotAWholeAndSafeAnswerIsANetworkErrorWithoutABody) {
  const std::string large(101, 'x');
  server.Serve("/cut", {.body = "abcdef", .allowedBytes = 3, .dropsInsteadOfPausing = true});
  server.Serve(
      "/cut-chunks",
      {.body = "abcdef", .allowedBytes = 3, .dropsInsteadOfPausing = true, .tellsLength = false});
  server.Serve("/large", {large});
  server.Serve("/endless", {.body = large, .tellsLength = false});
  server.Serve("/circle", {.redirectTo = "/circle"});
  // The file exists and is under the limit, so only the change from a server to a file can make
  // this redirect fail.
  server.Serve("/to-file", {.redirectTo = "file://" + folder.Write("secret", "secret")});
  for (const std::string& url :
       {server.Url("/cut"), server.Url("/cut-chunks"), server.Url("/large"), server.Url("/endless"),
        server.Url("/circle"), server.Url("/to-file"), "file://" + folder.Write("large", large),
        "FILE://" + folder / "secret", std::string("http://127.0.0.1:1/"), std::string()}) {
    const WebAnswer answer = Fetch(url, 100);
    EXPECT_TRUE(answer.NetworkError()) << url;
    EXPECT_NE(answer.error, "") << url;
    EXPECT_EQ(answer.body, "") << url;
    // The ending "large" matches both the server's address and the file's. The other failures must
    // not be reported as a matter of size.
    EXPECT_EQ(answer.tooLarge, url.ends_with("large") || url.ends_with("endless")) << url;
  }
}

TEST_F(CurlWebTest, AnAnswerThatIsToldToBeTooLargeIsRefusedBeforeItsBody) {
  server.Serve("/large", {.body = std::string(101, 'x'), .allowedBytes = 0});
  // The server holds the body back, so only the told length can have refused it.
  const WebAnswer answer = Fetch(server.Url("/large"), 100);
  EXPECT_EQ(answer.error, "The answer is too large");
  EXPECT_TRUE(answer.tooLarge);
}

TEST_F(CurlWebTest, AFastAnswerIsTakenAShareAtAPoll) {
  std::string body(12 * CurlWeb::kBytesPerPoll, 'x');
  // Starts each block of 4096 bytes with the low byte of its number, so that lost or swapped
  // blocks show in the comparison.
  for (std::size_t at = 0; at < body.size(); at += 4096) body[at] = static_cast<char>(at >> 12);
  server.Serve("/told", {body});
  server.Serve("/untold", {.body = body, .tellsLength = false});
  for (const std::string& url :
       {server.Url("/told"), server.Url("/untold"), "file://" + folder.Write("file", body)}) {
    SCOPED_TRACE(url);
    std::string arrived;
    std::vector<std::size_t> polls;
    const auto answer = web.Get(url, body.size(), [&](std::string_view piece) {
      arrived += piece;
      // Counts the bytes of the current poll. The entry is added just before Poll, so a piece
      // handed over by Get itself would find the list empty.
      polls.back() += piece.size();
    });
    while (!answer->done && polls.size() < 60'000) {
      // Time for the server to fill what the connection holds, and more.
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      polls.push_back(0);
      web.Poll();
    }
    EXPECT_EQ(answer->status, 200);
    // Comparing inside EXPECT_TRUE keeps a failure from printing the whole body.
    EXPECT_TRUE(arrived == body);
    EXPECT_LE(std::ranges::max(polls), CurlWeb::kBytesPerPoll);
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
  // The limit passed below equals the file's size, so an answer of exactly the largest size is
  // still accepted.
  const std::string large(3 << 20, 'x');
  EXPECT_TRUE(Fetch("file://" + folder.Write("large", large), large.size()).body == large);
}

}  // namespace
}  // namespace desktop
