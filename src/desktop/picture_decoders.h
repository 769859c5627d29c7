#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <glm/vec2.hpp>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "desktop/pictures.h"

namespace desktop {

/// Threads of low priority that decode pictures from outside, one at a time on each, so that at
/// most that many files and decodes are in memory at once. A job that waits holds only its path.
class PictureDecoders {
 public:
  using Decode = std::function<engine::FittedPicture(const std::string& path, glm::ivec2 largest,
                                                     bool keepFitted, const GoOn& goOn)>;

  explicit PictureDecoders(int threads, Decode decode = DecodeFileToFit);
  /// Abandons every decode, and waits only for those that run to see it, within a row or a scan.
  ~PictureDecoders();
  PictureDecoders(const PictureDecoders&) = delete;
  PictureDecoders& operator=(const PictureDecoders&) = delete;

  engine::Decoding Add(std::string path, glm::ivec2 largest, bool keepFitted);
  /// Until none is left to decode, but no longer than that.
  void WaitUntilIdle(std::chrono::steady_clock::time_point limit);

 private:
  struct Job {
    std::shared_ptr<engine::Decoding::Job> shared;
    std::string path;
    glm::ivec2 largest;
    bool keepFitted;
  };

  void Work();

  Decode decode_;
  std::mutex guard_;
  std::condition_variable changed_;
  std::deque<Job> jobs_;
  int busy_ = 0;
  std::atomic<bool> stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace desktop
