#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/async/task.h"
#include "engine/base/math.h"
#include "engine/ports/web.h"
#include "engine/services/content_bundle.h"

namespace engine {

class Texture;

/// A finished GET, of a server or of a "file://" address:
/// `const WebRequest request = co_await WebRequest::Get(url, largestBytes);`
/// A routine that is stopped meanwhile abandons its request.
class WebRequest {
 public:
  /// An answer larger than `largestBytes` is a network error.
  static Task<WebRequest> Get(std::string url, std::size_t largestBytes);
  /// Says whether there is room for a file of so many bytes, and may first make it.
  using Room = std::function<bool(std::uintmax_t bytes)>;

  /// A picture for the file at `path`, judged by the screen's decoder as it would show it within
  /// `largestPixels`, on another thread. One that fits is kept as it came; a larger one, or one
  /// whose file is far larger than its pixels, is kept in its fitted form, so that it is never
  /// decoded whole again. An answer larger than `Screen::kLargestPictureBytes`, and what the
  /// decoder refuses, are a network error and `Refused`, and nothing is kept. So is what `room`,
  /// asked about the bytes to be kept, has no room for, but `NoRoom` instead of `Refused`. The file
  /// is replaced only by a kept one.
  static Task<WebRequest> GetPicture(std::string url, std::string path, Vec2 largestPixels,
                                     Room room = {});
  /// A picture on the device, at a "file://" address, decoded on another thread to fit within
  /// `largestPixels`: a larger one is scaled down as it is decoded. No frame waits for it. A
  /// missing file is an HTTP error, as a server would answer; the routine's end abandons the
  /// decode.
  static Task<WebRequest> GetIntoTexture(std::string url, Vec2 largestPixels);

  const std::string& Url() const { return url_; }
  /// No whole answer came, or it could not be written or decoded.
  bool NetworkError() const { return answer_->NetworkError() || !localError_.empty(); }
  bool HttpError() const { return answer_->HttpError(); }
  /// The picture was refused for good: it is damaged, or too large or costly to fetch or show.
  /// Asking again would not help, unlike a network that failed or a file that went meanwhile.
  bool Refused() const { return refused_; }
  /// The picture was whole and sound, but its folder had no room for it.
  bool NoRoom() const { return noRoom_; }
  /// Empty when neither of the two is true.
  const std::string& Error() const { return localError_.empty() ? answer_->error : localError_; }
  /// The body, also that of an HTTP error.
  const std::string& Text() const { return answer_->body; }
  /// None unless `GetIntoTexture` succeeded.
  const std::shared_ptr<Texture>& GetTexture() const { return texture_; }

 private:
  WebRequest(std::string url, std::size_t largestBytes);
  /// For what the device answers itself.
  WebRequest(std::string url, WebAnswer answer);

  std::string url_;
  std::shared_ptr<const WebAnswer> answer_;
  std::string localError_;
  bool refused_ = false;
  bool noRoom_ = false;
  std::shared_ptr<Texture> texture_;
};

/// Gets a content bundle from the cache, and asks the server only when the cache has no sound one.
/// Both the cached bundle and the one that arrives are checked on another thread.
class BundleRequest {
 public:
  /// With a `fallBack`, a cached copy kept elsewhere, the server is asked even where the cache
  /// holds `key`, and a sound answer takes that place; the copy serves when the answer fails or
  /// is not sound.
  BundleRequest(const std::string& url, std::string name, const BundleCache::Key& key,
                const std::string& fallBack = "");

  /// The cache holds the bundle: it is being checked, or it was found sound.
  bool Cached() const { return cacheCheck_ || cached_; }
  /// Its bytes are on their way from the server.
  bool Downloading() const { return answer_ && !answer_->done; }
  /// Goes on from a stage that has ended, and says whether the request is done. Once a frame.
  bool Done();
  float Progress() const { return Cached() ? 1 : answer_ ? answer_->progress : 0; }
  /// Once done: the bundle, which is now cached, or none with a line in the log. Later calls give
  /// the same, and log nothing more.
  std::shared_ptr<ContentBundle> Finish();

 private:
  void Download();

  std::string url_;
  std::string name_;
  BundleCache::Key key_;
  std::optional<BundleCheck> cacheCheck_;
  /// The copy that waits behind the server's answer.
  std::string fallBack_;
  std::shared_ptr<ContentBundle> cached_;
  std::shared_ptr<ContentBundle> fresh_;
  std::optional<IncomingBundle> incoming_;
  std::shared_ptr<const WebAnswer> answer_;
  std::optional<std::shared_ptr<ContentBundle>> result_;
};

}  // namespace engine
