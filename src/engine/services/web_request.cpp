/*
 * Fetches text, pictures and content bundles for the running app. Pictures pass through three
 * stages: `Get` polls the shared answer once a frame, the bytes go into a file beside their final
 * place, and that file is judged before anything is replaced. Pictures on the device skip the
 * server and start from a ready-made answer, so that callers read both kinds through the same
 * methods. A bundle request is a small state machine which `Done` moves on, between a check of a
 * cached copy and a download; `Finish` is for afterwards and settles the result once.
 */
#include "engine/services/web_request.h"

#include "engine/app.h"
#include "engine/async/waits.h"
#include "engine/base/log.h"
#include "engine/ports/screen.h"
#include "engine/services/files.h"
#include "engine/services/services.h"

namespace engine {
namespace {

constexpr std::string_view kOnTheDevice = "file://";

Task<FittedPicture> Decoded(std::string path, Vec2 largestPixels, bool keepFitted) {
  Decoding decoding = TheDevice().screen.DecodeToFit(std::move(path), largestPixels, keepFitted);
  while (!decoding.Done()) co_await NextFrame();
  co_return decoding.Take();
}

/// A refusal that the picture did not earn is passing: no decode ran, or its file went meanwhile,
/// as when another download tidies the folder.
FittedPicture Checked(FittedPicture picture, const std::string& path) {
  if (picture.refusal.empty() && picture.bitmap.pixels.empty()) {
    picture.refusal = "The picture was not decoded";
    picture.passing = true;
  } else if (picture.Lasting() && !FileExists(path)) {
    picture.passing = true;
  }
  return picture;
}

}  // namespace

// `url_` is declared before `answer_`, so it already holds the address when `Get` reads it. The
// request is under way once the constructor returns.
WebRequest::WebRequest(std::string url, std::size_t largestBytes)
    : url_(std::move(url)), answer_(TheWeb().Get(url_, largestBytes)) {}

WebRequest::WebRequest(std::string url, WebAnswer answer)
    : url_(std::move(url)), answer_(std::make_shared<const WebAnswer>(std::move(answer))) {}

Task<WebRequest> WebRequest::Get(std::string url, std::size_t largestBytes) {
  const WebRequest request(std::move(url), largestBytes);
  while (!request.answer_->done) co_await NextFrame();
  co_return request;
}

Task<WebRequest> WebRequest::GetPicture(std::string url, std::string path, Vec2 largestPixels,
                                        Room room) {
  WebRequest request = co_await Get(std::move(url), Screen::kLargestPictureBytes);
  // Too large now, too large at every asking.
  request.refused_ = request.answer_->tooLarge;
  // An HTTP error ends here too, so the body of an error page never reaches the decoder.
  if (!request.Error().empty()) co_return request;
  // The decoder reads the file beside its place, which it takes only once it has been judged.
  NewFile arriving(path);
  std::error_code error = arriving.Append(request.Text());
  if (!error) {
    const FittedPicture picture =
        Checked(co_await Decoded(arriving.Beside(), largestPixels, true), arriving.Beside());
    if (!picture.refusal.empty()) {
      request.localError_ = picture.refusal;
      request.refused_ = picture.Lasting();
      co_return request;
    }
    const bool fitted = !picture.fittedFile.empty();
    // The room asked for is that of the form to be kept: if 3 MB arrived and the fitted form has
    // 80 kB, `room` hears of 80 kB.
    if (room && !room(fitted ? picture.fittedFile.size() : request.Text().size())) {
      request.localError_ = "There is no room to keep " + path;
      request.noRoom_ = true;
      co_return request;
    }
    // A fitted form is written straight to `path`, and the file that arrived is then not
    // committed.
    error = fitted ? ReplaceFile(path, picture.fittedFile) : arriving.Commit();
  }
  // A failed `Append` ends up here as well, undecoded. `refused_` stays false, since a disk error
  // says nothing against the picture.
  if (error) request.localError_ = "Cannot write " + path + ": " + error.message();
  co_return request;
}

Task<WebRequest> WebRequest::GetIntoTexture(std::string url, Vec2 largestPixels) {
  const std::string path = url.starts_with(kOnTheDevice) ? url.substr(kOnTheDevice.size()) : "";
  if (!FileExists(path)) {
    co_return WebRequest(
        url,
        {.done = true, .progress = 1, .status = 404, .error = "Not Found", .body = "Not Found"});
  }
  WebRequest request(url, {.done = true, .progress = 1, .status = 200});
  FittedPicture picture = Checked(co_await Decoded(path, largestPixels, false), path);
  // `Lasting` is asked while the picture is still whole, because the next line moves its refusal
  // out.
  request.refused_ = picture.Lasting();
  request.localError_ = std::move(picture.refusal);
  // `Checked` gives a refusal to a picture without pixels, so an empty error means that there is
  // something to make a texture of.
  if (request.localError_.empty())
    request.texture_ = TheDevice().screen.MakeTexture(picture.bitmap);
  co_return request;
}

BundleRequest::BundleRequest(const std::string& url, std::string name, const BundleCache::Key& key,
                             const std::string& fallBack)
    : url_(url), name_(std::move(name)), key_(key) {
  const std::string path = TheBundleCache().PathOf(key);
  if (FileExists(fallBack)) {
    fallBack_ = fallBack;
    Download();
  } else if (FileExists(path)) {
    cacheCheck_.emplace(name_, path);
  } else {
    Download();
  }
}

void BundleRequest::Download() {
  // `incoming_` must exist before the request starts, as the callback appends to it. The callback
  // holds `this`, so the object has to stay at its address while bytes arrive.
  incoming_.emplace(TheBundleCache(), key_, name_);
  answer_ = TheWeb().Get(url_, ContentBundle::kMaxFileBytes,
                         [this](std::string_view bytes) { incoming_->Append(bytes); });
}

bool BundleRequest::Done() {
  if (result_) return true;
  if (cacheCheck_) {
    if (!cacheCheck_->Done()) return false;
    cached_ = cacheCheck_->Take();
    cacheCheck_.reset();
    // A damaged copy is fetched again, and the new one takes its place, unless the server was
    // asked already.
    if (!cached_ && !answer_) Download();
    // When the copy that failed was the fallback, this returns false once more; the next call
    // passes the finished answer, finds `fallBack_` empty and returns true.
    return cached_ != nullptr;
  }
  if (cached_) return true;
  if (!answer_->done) return false;
  // Runs again at each call until the incoming bundle is finished, so both methods must bear
  // repeated calls.
  answer_->error.empty() ? incoming_->Finish() : incoming_->Abandon();
  if (!incoming_->Finished()) return false;
  if (fallBack_.empty()) return true;
  // With a fallback the bundle is taken here and not in `Finish`, because only its soundness tells
  // whether the copy is needed.
  if (answer_->error.empty() && (fresh_ = incoming_->Take())) return true;
  Log("The bundle " + name_ + " did not come anew" +
      (answer_->error.empty() ? "" : " (" + answer_->error + ")") + ", and its cached copy serves");
  // Emptying `fallBack_` makes this happen once; otherwise a damaged copy would be checked again
  // and again.
  cacheCheck_.emplace(name_, std::exchange(fallBack_, ""));
  return false;
}

std::shared_ptr<ContentBundle> BundleRequest::Finish() {
  if (result_) return *result_;
  // A sound copy comes before the answer's error, which may be set when the fallback serves.
  if (cached_) {
    result_ = cached_;
  } else if (fresh_) {
    result_ = fresh_;
  } else if (!answer_->error.empty()) {
    Log("The bundle " + name_ + " did not arrive: " + answer_->error);
    // The optional now holds a null pointer, which counts as a result: later calls return it at
    // the top without another log line.
    result_ = nullptr;
  } else {
    result_ = incoming_->Take();
  }
  return *result_;
}

}  // namespace engine
