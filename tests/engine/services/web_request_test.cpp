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
  EXPECT_TRUE(Await(WebRequest::Get(server.Url("/missing"))).HttpError());
  EXPECT_TRUE(Await(WebRequest::Get(server.Url("/cut"))).NetworkError());
  const WebRequest good = Await(WebRequest::Get(server.Url("/good")));
  EXPECT_EQ(good.Error(), "");
  EXPECT_EQ(good.Text(), "new");
}

TEST_F(WebRequestTest, AnAnswerThatCannotBeDecodedIsNoSuccess) {
  const std::string file = folder.Write("text", "text");
  EXPECT_TRUE(Await(WebRequest::GetIntoTexture("file://" + file)).NetworkError());
  const std::string picture = folder.Write("picture", "\x89PNG" + std::string(20, '\1'));
  EXPECT_TRUE(Await(WebRequest::GetIntoTexture("file://" + picture)).GetTexture());
}

}  // namespace
}  // namespace engine
