#pragma once

#include <memory>
#include <vector>

#include "engine/ports/web.h"

namespace autoplay {

/// The simulated clock runs far ahead of a server, whose answers would all seem to stall. So while
/// a request is open, a frame takes its real time: it polls once, and then rests.
class PatientWeb : public engine::Web {
 public:
  PatientWeb(engine::Web& real, double frameSeconds) : real_(real), frameSeconds_(frameSeconds) {}

  std::shared_ptr<const engine::WebAnswer> Get(const std::string& url, std::size_t largestBytes,
                                               Sink sink = {}) override;
  void Poll() override;
  engine::Reachability Reach() const override { return real_.Reach(); }

  /// Time spent in the real port, with the rests.
  double fetchingSeconds = 0;
  /// The rests alone, which stand for the wait between a device's frames.
  double nappingSeconds = 0;

 private:
  engine::Web& real_;
  double frameSeconds_;
  std::vector<std::weak_ptr<const engine::WebAnswer>> open_;  ///< Requests to a server.
};

}  // namespace autoplay
