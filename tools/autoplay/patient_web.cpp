#include "autoplay/patient_web.h"

#include <chrono>
#include <thread>

#include "autoplay/stopwatch.h"

namespace autoplay {

std::shared_ptr<const engine::WebAnswer> PatientWeb::Get(const std::string& url,
                                                         std::size_t largestBytes, Sink sink) {
  auto answer = real_.Get(url, largestBytes, std::move(sink));
  if (!url.starts_with("file:")) open_.push_back(answer);
  return answer;
}

void PatientWeb::Poll() {
  const Stopwatch stopwatch(fetchingSeconds);
  constexpr std::chrono::duration<double> kNap(0.001);
  for (double waited = 0;; waited += kNap.count()) {
    real_.Poll();
    std::erase_if(open_, [](const auto& each) { return each.expired() || each.lock()->done; });
    if (open_.empty() || waited >= frameSeconds_) return;
    std::this_thread::sleep_for(kNap);
  }
}

}  // namespace autoplay
