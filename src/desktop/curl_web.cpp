#include "desktop/curl_web.h"

#include <curl/curl.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <utility>

namespace desktop {
namespace {

constexpr std::string_view kFileScheme = "file://";
constexpr char kTooLarge[] = "The answer is too large";

/// File names on a server may hold blanks, which an address may not.
std::string EscapeBlanks(std::string url) {
  for (auto at = url.find(' '); at != url.npos; at = url.find(' ', at)) url.replace(at, 1, "%20");
  return url;
}

}  // namespace

class CurlWeb::Transfer {
 public:
  Transfer(const CurlWeb& web, std::size_t largestBytes) : web_(web), largestBytes_(largestBytes) {}
  virtual ~Transfer() = default;
  Transfer(const Transfer&) = delete;
  Transfer& operator=(const Transfer&) = delete;

  /// Before the connections are worked, once a poll.
  virtual void BeginPoll() {}
  virtual void Advance() = 0;

  const std::shared_ptr<engine::WebAnswer> answer = std::make_shared<engine::WebAnswer>();
  Sink sink;

 protected:
  void Take(std::string_view bytes) {
    receivedBytes_ += bytes.size();
    if (sink) return sink(bytes);
    body_ += bytes;
  }
  void Finish(int status) {
    *answer = {.done = true, .progress = 1, .status = status, .body = std::move(body_)};
    if (answer->HttpError()) {
      answer->error = "HTTP " + std::to_string(status) + (status == 404 ? " Not Found" : "");
    }
  }
  void Fail(const std::string& error) {
    answer->done = true;
    answer->error = error;
    answer->tooLarge = error == kTooLarge;
  }
  void ReportProgress(std::size_t totalBytes) {
    answer->progress = std::min(1.f, static_cast<float>(receivedBytes_) / totalBytes);
  }

  const CurlWeb& web_;
  const std::size_t largestBytes_;
  std::string body_;
  std::size_t receivedBytes_ = 0;
};

class CurlWeb::FileTransfer : public Transfer {
 public:
  FileTransfer(const CurlWeb& web, std::size_t largestBytes, std::string path)
      : Transfer(web, largestBytes), path_(std::move(path)) {}

  void Advance() override {
    if (!file_.is_open() && !Open()) return;
    piece_.resize(std::min(size_ - receivedBytes_, CurlWeb::kBytesPerPoll));
    if (!file_.read(piece_.data(), std::ssize(piece_))) return Fail("Cannot read " + path_);
    Take(piece_);
    receivedBytes_ == size_ ? Finish(200) : ReportProgress(size_);
  }

 private:
  bool Open() {
    // Only a regular file has a size, so a folder, a pipe or a device counts as missing.
    std::error_code missing;
    size_ = std::filesystem::file_size(path_, missing);
    if (missing) {
      Take("Not Found");
      Finish(404);
    } else if (size_ > largestBytes_) {
      Fail(kTooLarge);
    } else {
      file_.open(path_, std::ios::binary);
    }
    return !answer->done;
  }

  std::string path_;
  std::ifstream file_;
  std::string piece_;
  std::size_t size_ = 0;
};

class CurlWeb::Connections {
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

  /// Moves what can be moved now. Each handle's private pointer is where its result goes.
  void Work() {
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

class CurlWeb::HttpTransfer : public Transfer {
 public:
  HttpTransfer(const CurlWeb& web, std::size_t largestBytes, const std::string& url)
      : Transfer(web, largestBytes),
        lastHeardSeconds_(web.clock_.Seconds()),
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
    if (!web.offline) curl_multi_add_handle(web.connections_->multi, easy_);
  }
  ~HttpTransfer() override {
    curl_multi_remove_handle(web_.connections_->multi, easy_);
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
    if (web_.offline) return Fail("The network is unreachable");
    if (result_) return Conclude(*result_);

    const double now = web_.clock_.Seconds();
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
    if (self.polledBytes_ > 0 && self.polledBytes_ + count > CurlWeb::kBytesPerPoll) {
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

  CURL* easy_ = curl_easy_init();
  std::optional<CURLcode> result_;
  std::size_t polledBytes_ = 0;  ///< Taken in this poll.
  bool paused_ = false;
  std::size_t heardBytes_ = 0;
  double lastHeardSeconds_;
  std::size_t windowBytes_ = 0;  ///< Heard when the current stretch began.
  double windowSeconds_;
};

CurlWeb::CurlWeb(const engine::Clock& clock) : clock_(clock) {}
CurlWeb::~CurlWeb() = default;

std::shared_ptr<const engine::WebAnswer> CurlWeb::Get(const std::string& url,
                                                      std::size_t largestBytes, Sink sink) {
  if (url.starts_with(kFileScheme)) {
    transfers_.push_back(
        std::make_unique<FileTransfer>(*this, largestBytes, url.substr(kFileScheme.size())));
  } else {
    if (!connections_) connections_ = std::make_unique<Connections>();
    transfers_.push_back(std::make_unique<HttpTransfer>(*this, largestBytes, url));
  }
  transfers_.back()->sink = std::move(sink);
  return transfers_.back()->answer;
}

void CurlWeb::Poll() {
  if (transfers_.empty()) return;
  std::erase_if(transfers_, [](const auto& transfer) { return transfer->answer.use_count() == 1; });
  for (const auto& transfer : transfers_) transfer->BeginPoll();
  if (connections_) connections_->Work();
  for (const auto& transfer : transfers_) transfer->Advance();
  std::erase_if(transfers_, [](const auto& transfer) { return transfer->answer->done; });
}

engine::Reachability CurlWeb::Reach() const {
  return offline ? engine::Reachability::Unreachable : engine::Reachability::LocalNetwork;
}

}  // namespace desktop
