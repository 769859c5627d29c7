// The module of requests to servers: the one part of the web port that needs libcurl.

#include <curl/curl.h>

#include <optional>
#include <utility>

#include "desktop/curl_web.h"
#include "desktop/web_transfer.h"

namespace desktop {
namespace {

constexpr std::size_t kBytesPerPoll = CurlWeb::kBytesPerPoll;
constexpr double kStallSeconds = engine::Web::kStallSeconds;
constexpr std::size_t kLeastBytesPerStall = engine::Web::kLeastBytesPerStall;

/// File names on a server may hold blanks, which an address may not.
std::string EscapeBlanks(std::string url) {
  for (auto at = url.find(' '); at != url.npos; at = url.find(' ', at)) url.replace(at, 1, "%20");
  return url;
}

class Connections final : public HttpConnections {
 public:
  Connections() {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    multi = curl_multi_init();
  }
  ~Connections() {
    curl_multi_cleanup(multi);
    curl_global_cleanup();
  }
  Connections(const Connections&) = delete;
  Connections& operator=(const Connections&) = delete;

  std::unique_ptr<WebTransfer> Start(const std::string& url, std::size_t largestBytes,
                                     std::shared_ptr<engine::WebAnswer> answer,
                                     const engine::Clock& clock, const bool& offline) override;

  /// Each handle's private pointer is where its result goes.
  void Work() override {
    int count = 0;
    curl_multi_perform(multi, &count);
    while (const CURLMsg* message = curl_multi_info_read(multi, &count)) {
      void* result = nullptr;
      curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &result);
      // A refusal in the hand-over of what was held back stands over the end that follows it.
      auto& kept = *static_cast<std::optional<CURLcode>*>(result);
      if (!kept) kept = message->data.result;
    }
  }

  CURLM* multi;
};

class HttpTransfer final : public WebTransfer {
 public:
  HttpTransfer(CURLM* multi, const std::string& url, std::size_t largestBytes,
               std::shared_ptr<engine::WebAnswer> answer, const engine::Clock& clock,
               const bool& offline)
      : WebTransfer(largestBytes, std::move(answer)),
        multi_(multi),
        clock_(clock),
        offline_(offline),
        lastHeardSeconds_(clock.Seconds()),
        windowSeconds_(lastHeardSeconds_) {
    curl_easy_setopt(easy_, CURLOPT_URL, EscapeBlanks(url).c_str());
    curl_easy_setopt(easy_, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy_, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy_, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy_, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L);
    // Giving up must not wait for a name look-up that hangs.
    curl_easy_setopt(easy_, CURLOPT_QUICK_EXIT, 1L);
    // Large pieces, so that a frame's share comes in a few calls.
    curl_easy_setopt(easy_, CURLOPT_BUFFERSIZE, 512L << 10);
    // A told length above it fails the request before the body is read.
    curl_easy_setopt(easy_, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(largestBytes));
    curl_easy_setopt(easy_, CURLOPT_WRITEFUNCTION, Receive);
    curl_easy_setopt(easy_, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(easy_, CURLOPT_PRIVATE, &result_);
    if (!offline) curl_multi_add_handle(multi_, easy_);
  }
  ~HttpTransfer() override {
    curl_multi_remove_handle(multi_, easy_);
    curl_easy_cleanup(easy_);
  }

  void BeginPoll() override {
    polledBytes_ = 0;
    // What was held back comes now, and may be held back again. It is handed over within the call,
    // which reports what the hand-over refused: once the answer has all come, nothing else will.
    if (std::exchange(paused_, false)) {
      if (const CURLcode resumed = curl_easy_pause(easy_, CURLPAUSE_CONT); resumed != CURLE_OK) {
        result_ = resumed;
      }
    }
  }

  void Advance() override {
    if (offline_) return Fail("The network is unreachable");
    if (result_) return Conclude(*result_);

    const double now = clock_.Seconds();
    const std::size_t heard = Info<long>(CURLINFO_HEADER_SIZE) + receivedBytes_;
    if (std::exchange(heardBytes_, heard) != heard) lastHeardSeconds_ = now;
    if (now - lastHeardSeconds_ >= kStallSeconds) return Fail("The request made no progress");
    // Each stretch of that length must bring its share, or the answer is a trickle.
    if (heard - windowBytes_ >= kLeastBytesPerStall) {
      windowBytes_ = heard;
      windowSeconds_ = now;
    }
    if (now - windowSeconds_ >= kStallSeconds) return Fail("The answer came too slowly");
    if (const auto total = AnnouncedBytes(); total > 0) ReportProgress(total);
  }

 private:
  static std::size_t Receive(char* bytes, std::size_t, std::size_t count, void* transfer) {
    auto& self = *static_cast<HttpTransfer*>(transfer);
    if (self.receivedBytes_ + count > self.largestBytes_) return CURL_WRITEFUNC_ERROR;
    // A frame takes its share, and at least one piece; the rest waits in the socket.
    if (self.polledBytes_ > 0 && self.polledBytes_ + count > kBytesPerPoll) {
      self.paused_ = true;
      return CURL_WRITEFUNC_PAUSE;
    }
    self.polledBytes_ += count;
    self.Take({bytes, count});
    return count;
  }

  template <typename T>
  T Info(CURLINFO which) const {
    T value = 0;
    curl_easy_getinfo(easy_, which, &value);
    return value;
  }

  /// 0 when the server has told no length.
  std::size_t AnnouncedBytes() const {
    return std::clamp<curl_off_t>(Info<curl_off_t>(CURLINFO_CONTENT_LENGTH_DOWNLOAD_T), 0,
                                  static_cast<curl_off_t>(largestBytes_));
  }

  void Conclude(CURLcode result) {
    if (result == CURLE_WRITE_ERROR || result == CURLE_FILESIZE_EXCEEDED) return Fail(kTooLarge);
    if (result != CURLE_OK) return Fail(curl_easy_strerror(result));
    const int status = static_cast<int>(Info<long>(CURLINFO_RESPONSE_CODE));
    status >= 200 ? Finish(status) : Fail("The server gave no answer");
  }

  CURLM* const multi_;
  const engine::Clock& clock_;
  const bool& offline_;
  CURL* easy_ = curl_easy_init();
  std::optional<CURLcode> result_;
  std::size_t polledBytes_ = 0;  ///< Taken in this poll.
  bool paused_ = false;
  std::size_t heardBytes_ = 0;
  double lastHeardSeconds_;
  std::size_t windowBytes_ = 0;  ///< Heard when the current stretch began.
  double windowSeconds_;
};

std::unique_ptr<WebTransfer> Connections::Start(const std::string& url, std::size_t largestBytes,
                                                std::shared_ptr<engine::WebAnswer> answer,
                                                const engine::Clock& clock, const bool& offline) {
  return std::make_unique<HttpTransfer>(multi, url, largestBytes, std::move(answer), clock,
                                        offline);
}

}  // namespace
}  // namespace desktop

extern "C" __attribute__((visibility("default"))) desktop::HttpConnections*
lumo_pip_make_http_connections() {
  return new desktop::Connections();
}
