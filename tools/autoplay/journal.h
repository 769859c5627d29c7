#pragma once

#include <cstdint>
#include <deque>
#include <mutex>
#include <string>

#include "engine/base/log.h"

namespace autoplay {

/// Takes the app's log, and shows an error together with the last few lines before it.
class Journal {
 public:
  /// `verbose` shows every line.
  explicit Journal(bool verbose);

  void SetFrame(std::int64_t frame);
  /// What the test player itself does.
  void Note(const std::string& line) { Add(engine::LogLevel::Debug, "> " + line); }
  void ShowRecent();
  int Errors() const;

 private:
  void Add(engine::LogLevel level, std::string_view line);
  void Flush();

  mutable std::mutex guard_;
  bool verbose_;
  std::int64_t frame_ = 0;
  int errors_ = 0;
  std::deque<std::string> recent_;  ///< Not shown yet.
  engine::LogCapture capture_;
};

}  // namespace autoplay
