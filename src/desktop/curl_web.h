#pragma once

#include <future>
#include <string>
#include <vector>

#include "desktop/web_transfer.h"
#include "engine/ports/clock.h"
#include "engine/ports/web.h"

namespace desktop {

/// Files are read here; requests to servers are made by a module, loaded on another thread at the
/// first of them, and wait for it.
class CurlWeb : public engine::Web {
 public:
  /// The most of an answer that one poll takes, so that no frame waits on a fast server or on the
  /// disk that the body goes to: over 100 MB a second at 60 frames, more than a phone's network.
  static constexpr std::size_t kBytesPerPoll = 2 << 20;

  explicit CurlWeb(const engine::Clock& clock);
  ~CurlWeb() override;

  std::shared_ptr<const engine::WebAnswer> Get(const std::string& url, std::size_t largestBytes,
                                               Sink sink = {}) override;
  void Poll() override;
  engine::Reachability Reach() const override;

  bool offline = false;

 private:
  class FileTransfer;
  class WaitingTransfer;

  const engine::Clock& clock_;
  std::future<std::unique_ptr<HttpConnections>> loading_;
  std::string loadFailure_;  ///< Written by the loading, and read once it has ended.
  std::unique_ptr<HttpConnections> connections_;
  std::vector<std::unique_ptr<WebTransfer>> transfers_;
};

}  // namespace desktop
