#include "engine/services/web_request.h"

#include "engine/app.h"
#include "engine/async/waits.h"
#include "engine/base/log.h"
#include "engine/ports/screen.h"
#include "engine/services/services.h"

namespace engine {
namespace {

constexpr char kNoPicture[] = "The answer is no picture";

}  // namespace

WebRequest::WebRequest(std::string url, std::size_t largestBytes)
    : url_(std::move(url)), answer_(TheWeb().Get(url_, largestBytes)) {}

Task<WebRequest> WebRequest::Get(std::string url, std::size_t largestBytes) {
  const WebRequest request(std::move(url), largestBytes);
  while (!request.answer_->done) co_await NextFrame();
  co_return request;
}

Task<WebRequest> WebRequest::GetPicture(std::string url) {
  WebRequest request = co_await Get(std::move(url), kLargestPictureBytes);
  if (!request.Error().empty()) co_return request;
  const auto size = TheDevice().screen.SizeOfPicture(request.Text());
  if (!size) {
    request.localError_ = kNoPicture;
  } else if (std::max(size->x, size->y) > Screen::kLargestPictureSide) {
    request.localError_ = "The picture is too large: " + std::to_string(static_cast<int>(size->x)) +
                          " by " + std::to_string(static_cast<int>(size->y));
  }
  co_return request;
}

Task<WebRequest> WebRequest::GetIntoTexture(std::string url, Vec2 largestPixels) {
  WebRequest request = co_await GetPicture(std::move(url));
  if (!request.Error().empty()) co_return request;
  Screen& screen = TheDevice().screen;
  std::future<Bitmap> decoding = screen.DecodeToFit(request.Text(), largestPixels);
  while (decoding.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
    co_await NextFrame();
  }
  request.texture_ = screen.MakeTexture(decoding.get());
  if (!request.texture_) request.localError_ = "The picture is damaged";
  co_return request;
}

BundleRequest::BundleRequest(const std::string& url, std::string name, const BundleCache::Key& key)
    : url_(url), name_(std::move(name)), key_(key) {
  const std::string path = TheBundleCache().PathOf(key);
  if (FileExists(path)) {
    cacheCheck_.emplace(name_, path);
  } else {
    Download();
  }
}

void BundleRequest::Download() {
  incoming_.emplace(TheBundleCache(), key_, name_);
  answer_ = TheWeb().Get(url_, ContentBundle::kMaxFileBytes,
                         [this](std::string_view bytes) { incoming_->Append(bytes); });
}

bool BundleRequest::Done() {
  if (cacheCheck_) {
    if (!cacheCheck_->Done()) return false;
    cached_ = cacheCheck_->Take();
    cacheCheck_.reset();
    // A damaged copy is fetched again, and the new one takes its place.
    if (!cached_) Download();
    return cached_ != nullptr;
  }
  if (cached_) return true;
  if (!answer_->done) return false;
  answer_->error.empty() ? incoming_->Finish() : incoming_->Abandon();
  return incoming_->Finished();
}

std::shared_ptr<ContentBundle> BundleRequest::Finish() {
  if (cached_) return cached_;
  if (!answer_->error.empty()) {
    Log("The bundle " + name_ + " did not arrive: " + answer_->error);
    return nullptr;
  }
  return incoming_->Take();
}

}  // namespace engine
