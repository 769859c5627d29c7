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

BundleRequest::BundleRequest(const std::string& url, std::string name, const BundleCache::Key& key)
    : name_(std::move(name)), cached_(TheBundleCache().Open(key, name_)) {
  if (cached_) return;
  incoming_.emplace(TheBundleCache(), key, name_);
  answer_ = TheWeb().Get(url, [this](std::string_view bytes) { incoming_->Append(bytes); });
}

std::shared_ptr<ContentBundle> BundleRequest::Finish() {
  if (Cached()) return cached_;
  if (!answer_->error.empty()) {
    Log("The bundle " + name_ + " did not arrive: " + answer_->error);
    return nullptr;
  }
  return incoming_->Finish();
}

}  // namespace engine
