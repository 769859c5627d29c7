#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <glm/vec2.hpp>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "desktop/pictures.h"

namespace desktop {

/// Threads that decode pictures, one at a time on each: of low priority for pictures from outside,
/// so that at most that many files and decodes are in memory at once (a job that waits holds only
/// its path), or of normal priority for the content's pages. Every decode draws on the one budget.
class PictureDecoders {
 public:
  using Decode = std::function<engine::FittedPicture(const std::string& path, glm::ivec2 largest,
                                                     bool keepFitted, const GoOn& goOn)>;

  enum class Priority { Normal, Low };

  explicit PictureDecoders(int threads, Decode decode = DecodeFileToFit,
                           Priority priority = Priority::Low);
  /// Abandons every decode, and waits only for those that run to see it, within a row or a scan.
  ~PictureDecoders();
  PictureDecoders(const PictureDecoders&) = delete;
  PictureDecoders& operator=(const PictureDecoders&) = delete;

  engine::Decoding Add(std::string path, glm::ivec2 largest, bool keepFitted);
  /// The bytes of a file, decoded to fit within `largest`.
  engine::Decoding AddFile(std::string file, glm::ivec2 largest);
  /// Until none is left to decode, but no longer than that.
  void WaitUntilIdle(std::chrono::steady_clock::time_point limit);

 private:
  struct Job {
    std::shared_ptr<engine::Decoding::Job> shared;
    std::string path;
    glm::ivec2 largest;
    bool keepFitted;
    std::optional<std::string> file;
  };

  void Work();

  Decode decode_;
  Priority priority_;
  std::mutex guard_;
  std::condition_variable changed_;
  std::deque<Job> jobs_;
  int busy_ = 0;
  std::atomic<bool> stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace desktop
