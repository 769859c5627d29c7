#include "autoplay/patient_web.h"

#include <chrono>
#include <thread>

#include "autoplay/stopwatch.h"
#include "desktop/system_clock.h"

namespace autoplay {

std::shared_ptr<const engine::WebAnswer> PatientWeb::Get(const std::string& url,
                                                         std::size_t largestBytes, Sink sink) {
  auto answer = real_.Get(url, largestBytes, std::move(sink));
  if (!url.starts_with("file:")) open_.push_back(answer);
  return answer;
}

void PatientWeb::Poll() {
  const Stopwatch stopwatch(fetchingSeconds);
  real_.Poll();
  std::erase_if(open_, [](const auto& each) { return each.expired() || each.lock()->done; });
  if (open_.empty()) return;
  // Once a frame, as on a device, whose network goes on while the game waits for the screen.
  const desktop::SystemClock wall;
  std::this_thread::sleep_for(std::chrono::duration<double>(frameSeconds_));
  nappingSeconds += wall.Seconds();
}

}  // namespace autoplay
