#pragma once

#include <vector>

#include "engine/ports/clock.h"
#include "engine/ports/web.h"

namespace desktop {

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
  class Connections;
  class Transfer;
  class FileTransfer;
  class HttpTransfer;

  const engine::Clock& clock_;
  std::unique_ptr<Connections> connections_;  ///< Made for the first request to a server.
  std::vector<std::unique_ptr<Transfer>> transfers_;
};

}  // namespace desktop
