#include "engine/services/web_request.h"

#include "support/app_test.h"
#include "support/loopback_server.h"
#include "support/scratch.h"

namespace engine {
namespace {

class WebRequestTest : public support::AppTest {
 protected:
  static Task<> Keep(Task<WebRequest> request, std::optional<WebRequest>* result) {
    *result = co_await request;
  }

  WebRequest Await(Task<WebRequest> request) {
    std::optional<WebRequest> result;
    Object::Create("Asker").Add<Component>().StartRoutine(Keep(std::move(request), &result));
    RunUntilServed([&] { return result.has_value(); });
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
  EXPECT_TRUE(Await(WebRequest::Get(server.Url("/good"), 2)).NetworkError());
  const WebRequest good = Await(WebRequest::Get(server.Url("/good"), 3));
  EXPECT_EQ(good.Error(), "");
  EXPECT_EQ(good.Text(), "new");
}

TEST_F(WebRequestTest, APictureIsJudgedByItsHeaderAndDecodedToFitItsPlace) {
  const std::string text = "file://" + folder.Write("text", "text");
  const std::string huge = "file://" + folder.Write("huge", support::PngHeader(100'000, 100'000));
  const std::string large = "file://" + folder.Write("large", support::PngHeader(8192, 4096));
  EXPECT_TRUE(Await(WebRequest::GetPicture(text)).NetworkError());
  EXPECT_EQ(Await(WebRequest::GetPicture(huge)).Error(),
            "The picture is too large: 100000 by 100000");
  EXPECT_TRUE(Await(WebRequest::GetIntoTexture(huge, Vec2(512))).NetworkError());
  const WebRequest judged = Await(WebRequest::GetPicture(large));
  EXPECT_EQ(judged.Error(), "");
  EXPECT_FALSE(judged.GetTexture());
  const WebRequest decoded = Await(WebRequest::GetIntoTexture(large, Vec2(2048, 512)));
  ASSERT_TRUE(decoded.GetTexture());
  EXPECT_EQ(decoded.GetTexture()->Size(), Vec2(1024, 512));
}

}  // namespace
}  // namespace engine
