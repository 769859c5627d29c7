/*
 * Sends web requests to a loopback server and to files in a scratch folder, and checks which
 * outcome is reported: HTTP error, network error, refusal, lack of room or success. A test hands a
 * request task to Await, which runs it as a routine on a fresh object and steps the app until the
 * result is filled in. The picture tests also read the target file back, because a request that
 * fails has to leave the earlier file as it was.
 */
#include "engine/services/web_request.h"

#include <filesystem>
#include <set>

#include "engine/services/files.h"
#include "support/app_test.h"
#include "support/loopback_server.h"
#include "support/scratch.h"

namespace engine {
namespace {

class WebRequestTest : public support::AppTest {
 protected:
  // Writes through a pointer to a local of Await, so it may be resumed only while that call is
  // still waiting.
  static Task<> Keep(Task<WebRequest> request, std::optional<WebRequest>* result) {
    *result = co_await request;
  }

  WebRequest Await(Task<WebRequest> request) {
    std::optional<WebRequest> result;
    Object::Create("Asker").Add<Component>().StartRoutine(Keep(std::move(request), &result));
    RunUntilServed([&] { return result.has_value(); });
    // value() throws when the wait ended without an answer, so an unfinished request fails the
    // test at this point.
    return result.value();
  }

  support::ScratchFolder folder;
  support::LoopbackServer server;
};

TEST_F(WebRequestTest, OnlyAWholeAnswerIsASuccess) {
  server.Serve("/cut", {.body = "newer", .allowedBytes = 3, .dropsInsteadOfPausing = true});
  server.Serve("/good", {"new"});
  EXPECT_TRUE(Await(WebRequest::Get(server.Url("/missing"), 100)).HttpError());
  EXPECT_TRUE(Await(WebRequest::Get(server.Url("/cut"), 100)).NetworkError());
  // "new" has three bytes: a limit of 2 fails and the limit of 3 below passes, so the limit itself
  // is still allowed.
  EXPECT_TRUE(Await(WebRequest::Get(server.Url("/good"), 2)).NetworkError());
  const WebRequest good = Await(WebRequest::Get(server.Url("/good"), 3));
  EXPECT_EQ(good.Error(), "");
  EXPECT_EQ(good.Text(), "new");
}

TEST_F(WebRequestTest, APictureIsKeptOnlyAsItsDecoderCanShowItInItsPlace) {
  const std::string small = support::PngHeader(40, 30);
  const auto url = [this](const std::string& name, const std::string& bytes) {
    return "file://" + folder.Write(name, bytes);
  };
  const std::string kept = folder / "kept.png";
  struct Case {
    std::string bytes;
    std::string error;
    std::optional<std::string> kept;  ///< None when the earlier file stays.
  };
  for (const Case& each :
       std::vector<Case>{{"text", "The file is no picture", std::nullopt},
                         {support::PngHeader(100'000, 100'000),
                          "The picture is too large: 100000 by 100000", std::nullopt},
                         {std::string(Screen::kLargestPictureBytes + 1, 'x'),
                          "The answer is too large", std::nullopt},
                         {small, "", small},
                         // Larger than its place: kept in its fitted form.
                         {support::PngHeader(8192, 4096), "", support::PngHeader(1024, 512)}}) {
    // Written afresh for each case, so a picture kept by one case cannot pass for the earlier file
    // of the next.
    folder.Write("kept.png", "earlier");
    // The fitted size keeps the proportions: 8192 by 4096 in a place of 2048 by 512 shrinks by the
    // smaller of 1/4 and 1/8, which gives 1024 by 512.
    const WebRequest request =
        Await(WebRequest::GetPicture(url("answer", each.bytes), kept, Vec2(2048, 512)));
    EXPECT_EQ(request.Error(), each.error);
    EXPECT_EQ(request.Refused(), !each.error.empty());
    EXPECT_EQ(ReadFile(kept), each.kept.value_or("earlier"));
  }
  // Nothing is left beside it.
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
    names.insert(entry.path().filename());
  }
  EXPECT_THAT(names, testing::ElementsAre("answer", "kept.png"));

  // Asked about the bytes of what would be kept, the folder has no room: the earlier file stays.
  folder.Write("kept.png", "earlier");
  std::uintmax_t asked = 0;
  const WebRequest crowded = Await(WebRequest::GetPicture(
      url("answer", support::PngHeader(8192, 4096)), kept, Vec2(2048, 512), [&](auto bytes) {
        asked = bytes;
        return false;
      }));
  // Lack of room is reported apart from a refusal, which concerns the answer itself.
  EXPECT_TRUE(crowded.NoRoom() && !crowded.Refused());
  EXPECT_EQ(asked, support::PngHeader(1024, 512).size());
  EXPECT_EQ(ReadFile(kept), "earlier");

  const WebRequest decoded = Await(
      WebRequest::GetIntoTexture(url("large", support::PngHeader(8192, 4096)), Vec2(2048, 512)));
  ASSERT_TRUE(decoded.GetTexture());
  EXPECT_EQ(decoded.GetTexture()->Size(), Vec2(1024, 512));
  // A missing file counts as an HTTP error, just as the missing page on the server does.
  EXPECT_TRUE(
      Await(WebRequest::GetIntoTexture("file://" + folder / "missing", Vec2(8))).HttpError());
  EXPECT_TRUE(Await(WebRequest::GetIntoTexture(url("text", "text"), Vec2(8))).Refused());
}

}  // namespace
}  // namespace engine
