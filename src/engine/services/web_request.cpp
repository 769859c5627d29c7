#include "engine/services/web_request.h"

#include "engine/app.h"
#include "engine/async/waits.h"
#include "engine/base/log.h"
#include "engine/ports/screen.h"
#include "engine/services/services.h"

namespace engine {

WebRequest::WebRequest(std::string url) : url_(std::move(url)), answer_(TheWeb().Get(url_)) {}

Task<WebRequest> WebRequest::Get(std::string url) {
  const WebRequest request(std::move(url));
  while (!request.answer_->done) co_await NextFrame();
  co_return request;
}

Task<WebRequest> WebRequest::GetIntoTexture(std::string url) {
  WebRequest request = co_await Get(url);
  if (!request.Error().empty()) co_return request;
  request.texture_ = TheDevice().screen.DecodeTexture(request.Text());
  if (!request.texture_) request.localError_ = "The answer is no picture";
  co_return request;
}

BundleRequest::BundleRequest(const std::string& url, std::string name, BundleCache::Key key)
    : name_(std::move(name)),
      key_(std::move(key)),
      cached_(TheBundleCache().Open(key_, name_)),
      answer_(cached_ ? nullptr : TheWeb().Get(url)) {}

std::shared_ptr<ContentBundle> BundleRequest::Finish() {
  if (Cached()) return cached_;
  if (!answer_->error.empty()) {
    Log("The bundle " + name_ + " did not arrive: " + answer_->error);
    return nullptr;
  }
  auto bundle = ContentBundle::FromBytes(name_, {answer_, &answer_->body});
  if (bundle) TheBundleCache().Store(key_, *bundle);
  return bundle;
}

}  // namespace engine
