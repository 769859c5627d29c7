/*
 * Keeps each request as a transfer in one list, which `Poll` moves forward: files are read
 * straight from the disk, and requests to servers go to connections that a module makes. While the
 * module loads, a waiting transfer keeps the request's place, and its answer passes to the real
 * transfer that replaces it. Caller and transfer share the answer, so a caller that lets go of it
 * cancels the request at the next poll.
 */
#include "desktop/curl_web.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <utility>

#include "desktop/modules.h"
#include "engine/base/log.h"

namespace desktop {
namespace {

constexpr std::string_view kFileScheme = "file://";

/// On a thread of its own, so that no frame waits for the loading.
std::unique_ptr<HttpConnections> LoadConnections(std::string& failure) {
  void* const maker = ModuleFunction(HttpConnections::kModule, HttpConnections::kMaker, failure);
  if (!maker) return nullptr;
  return std::unique_ptr<HttpConnections>(reinterpret_cast<HttpConnections* (*)()>(maker)());
}

}  // namespace

class CurlWeb::FileTransfer : public WebTransfer {
 public:
  FileTransfer(std::size_t largestBytes, std::string path)
      : WebTransfer(largestBytes, std::make_shared<engine::WebAnswer>()), path_(std::move(path)) {}

  void Advance() override {
    if (!file_.is_open() && !Open()) return;
    // A file of 5 MiB comes in three polls, of 2, 2 and 1 MiB. An empty one reads nothing and
    // finishes at once with 200. If the stream did not open, the read below fails and reports it.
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

/// Waits for the module of requests to servers.
class CurlWeb::WaitingTransfer : public WebTransfer {
 public:
  WaitingTransfer(std::string url, std::size_t largestBytes)
      : WebTransfer(largestBytes, std::make_shared<engine::WebAnswer>()),
        url(std::move(url)),
        largestBytes(largestBytes) {}

  void Advance() override {}
  /// When the module cannot be loaded.
  void Refuse(const std::string& error) { Fail(error); }

  const std::string url;
  const std::size_t largestBytes;
};

CurlWeb::CurlWeb(const engine::Clock& clock) : clock_(clock) {}

CurlWeb::~CurlWeb() {
  transfers_.clear();
  // The loading writes to `loadFailure_`, which is declared after `loading_` and so destroyed
  // before it. Waiting in the future's own destructor would come too late.
  if (loading_.valid()) loading_.wait();
}

std::shared_ptr<const engine::WebAnswer> CurlWeb::Get(const std::string& url,
                                                      std::size_t largestBytes, Sink sink) {
  if (url.starts_with(kFileScheme)) {
    transfers_.push_back(
        std::make_unique<FileTransfer>(largestBytes, url.substr(kFileScheme.size())));
  } else if (connections_) {
    // `offline` goes along by reference, so that switching it also reaches transfers already under
    // way.
    transfers_.push_back(connections_->Start(
        url, largestBytes, std::make_shared<engine::WebAnswer>(), clock_, offline));
  } else {
    // The order matters: `loadFailure_` may be read only when no loading is running. A failure is
    // kept, so the module is not tried again and later requests are refused by `Poll`.
    if (!loading_.valid() && loadFailure_.empty()) {
      loading_ = std::async(std::launch::async, LoadConnections, std::ref(loadFailure_));
    }
    transfers_.push_back(std::make_unique<WaitingTransfer>(url, largestBytes));
  }
  transfers_.back()->sink = std::move(sink);
  return transfers_.back()->answer;
}

void CurlWeb::Poll() {
  if (transfers_.empty()) return;
  // A count of one means that only the transfer still holds the answer.
  std::erase_if(transfers_, [](const auto& transfer) { return transfer->answer.use_count() == 1; });
  if (loading_.valid() && loading_.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
    // `get` leaves the future invalid, which the test below takes as the end of the loading.
    connections_ = loading_.get();
    if (!connections_) engine::LogError("Servers cannot be reached: " + loadFailure_);
  }
  if (!loading_.valid() && (connections_ || !loadFailure_.empty())) {
    for (auto& transfer : transfers_) {
      auto* const waiting = dynamic_cast<WaitingTransfer*>(transfer.get());
      if (!waiting) continue;
      if (!connections_) {
        waiting->Refuse("Servers cannot be reached");
        continue;
      }
      // The assignment destroys the waiting transfer, so its sink must be taken out before.
      auto sink = std::move(waiting->sink);
      transfer = connections_->Start(waiting->url, waiting->largestBytes, waiting->answer, clock_,
                                     offline);
      transfer->sink = std::move(sink);
    }
  }
  // The order counts: new allowances first, then the work that spends them, then the results that
  // it left.
  for (const auto& transfer : transfers_) transfer->BeginPoll();
  if (connections_) connections_->Work();
  for (const auto& transfer : transfers_) transfer->Advance();
  std::erase_if(transfers_, [](const auto& transfer) { return transfer->answer->done; });
}

engine::Reachability CurlWeb::Reach() const {
  return offline ? engine::Reachability::Unreachable : engine::Reachability::LocalNetwork;
}

}  // namespace desktop
