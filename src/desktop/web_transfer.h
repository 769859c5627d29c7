#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "engine/ports/clock.h"
#include "engine/ports/web.h"

namespace desktop {

inline constexpr char kTooLarge[] = "The answer is too large";

/// One request of the web port: the answer that its caller holds, and what fills it.
class WebTransfer {
 public:
  WebTransfer(std::size_t largestBytes, std::shared_ptr<engine::WebAnswer> answer)
      : answer(std::move(answer)), largestBytes_(largestBytes) {}
  virtual ~WebTransfer() = default;
  WebTransfer(const WebTransfer&) = delete;
  WebTransfer& operator=(const WebTransfer&) = delete;

  /// Before the connections are worked, once a poll.
  virtual void BeginPoll() {}
  virtual void Advance() = 0;

  const std::shared_ptr<engine::WebAnswer> answer;
  engine::Web::Sink sink;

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

  const std::size_t largestBytes_;
  std::string body_;
  std::size_t receivedBytes_ = 0;
};

/// The requests to servers. Their library, with all that it brings, is more than the rest of the
/// start needs, so they live in a module of their own, loaded for the first of them.
class HttpConnections {
 public:
  /// The module, which lies beside the program.
  static constexpr char kModule[] = "lumo-pip-http.so";
  /// The function of the module that makes the connections.
  static constexpr char kMaker[] = "lumo_pip_make_http_connections";

  virtual ~HttpConnections() = default;
  /// `clock` and `offline` outlive the transfer; `offline` is read at every poll.
  virtual std::unique_ptr<WebTransfer> Start(const std::string& url, std::size_t largestBytes,
                                             std::shared_ptr<engine::WebAnswer> answer,
                                             const engine::Clock& clock, const bool& offline) = 0;
  /// Moves what can be moved now, once a poll, before the transfers advance.
  virtual void Work() = 0;
};

}  // namespace desktop
