#include "engine/services/web_request.h"

#include "engine/services/files.h"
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

TEST_F(WebRequestTest, OnlyAGoodAnswerReplacesTheFile) {
  const std::string path = folder.Write("list.json", "old");
  server.Serve("/cut", {.body = "newer", .allowedBytes = 3, .dropsInsteadOfPausing = true});
  server.Serve("/good", {"new"});
  EXPECT_TRUE(Await(WebRequest::GetIntoFile(server.Url("/missing"), path)).HttpError());
  EXPECT_TRUE(Await(WebRequest::GetIntoFile(server.Url("/cut"), path)).NetworkError());
  EXPECT_EQ(ReadFile(path), "old");
  EXPECT_EQ(Await(WebRequest::GetIntoFile(server.Url("/good"), path)).Error(), "");
  EXPECT_EQ(ReadFile(path), "new");
}

TEST_F(WebRequestTest, AnAnswerThatCannotBeWrittenOrDecodedIsNoSuccess) {
  const std::string file = folder.Write("text", "text");
  EXPECT_TRUE(Await(WebRequest::GetIntoFile("file://" + file, file + "/below")).NetworkError());
  EXPECT_TRUE(Await(WebRequest::GetIntoTexture("file://" + file)).NetworkError());
  const std::string picture = folder.Write("picture", "\x89PNG" + std::string(20, '\1'));
  EXPECT_TRUE(Await(WebRequest::GetIntoTexture("file://" + picture)).GetTexture());
}

}  // namespace
}  // namespace engine
