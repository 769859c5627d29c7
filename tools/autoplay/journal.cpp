/*
 * Holds log lines back in a short queue and writes them to stderr when an error arrives, when
 * ShowRecent is called, or at once if verbose. The log callback and the public methods share one
 * mutex, and Flush relies on its caller to hold it.
 */
#include "autoplay/journal.h"

#include <iostream>
#include <utility>

namespace autoplay {
namespace {

constexpr std::size_t kLinesKept = 12;

}  // namespace

Journal::Journal(bool verbose)
    : verbose_(verbose),
      capture_([this](engine::LogLevel level, std::string_view line) { Add(level, line); }) {}

void Journal::SetFrame(std::int64_t frame) {
  const std::lock_guard lock(guard_);
  frame_ = frame;
}

void Journal::ShowRecent() {
  const std::lock_guard lock(guard_);
  Flush();
}

int Journal::Errors() const {
  const std::lock_guard lock(guard_);
  return errors_;
}

void Journal::Add(engine::LogLevel level, std::string_view line) {
  const std::lock_guard lock(guard_);
  const bool error = level == engine::LogLevel::Error;
  errors_ += error;
  recent_.push_back("  [" + std::to_string(frame_) + (error ? "] error: " : "] ") +
                    std::string(line));
  // The thirteenth line pushes out the oldest, so an error comes with at most eleven before it.
  if (recent_.size() > kLinesKept) recent_.pop_front();
  if (error || verbose_) Flush();
}

void Journal::Flush() {
  for (const std::string& line : std::exchange(recent_, {})) std::cerr << line << '\n';
}

}  // namespace autoplay
