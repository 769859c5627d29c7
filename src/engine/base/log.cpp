#include "engine/base/log.h"

#include <charconv>
#include <cstdio>
#include <mutex>
#include <utility>

namespace engine {
namespace {

std::mutex guard;
LogCapture::Sink sink;

void Write(LogLevel level, std::string_view line) {
  const std::lock_guard lock(guard);
  if (sink) return sink(level, line);
  std::fprintf(stderr, "%s%.*s\n", level == LogLevel::Error ? "error: " : "",
               static_cast<int>(line.size()), line.data());
}

std::string ShiftLetters(std::string_view text, char from, char to) {
  std::string shifted(text);
  for (char& c : shifted) {
    if (c >= from && c < from + 26) c = static_cast<char>(c - from + to);
  }
  return shifted;
}

}  // namespace

void Log(std::string_view line) { Write(LogLevel::Debug, line); }
void LogError(std::string_view line) { Write(LogLevel::Error, line); }

LogCapture::LogCapture(Sink newSink) {
  const std::lock_guard lock(guard);
  previous_ = std::exchange(sink, std::move(newSink));
}

LogCapture::~LogCapture() {
  const std::lock_guard lock(guard);
  sink = std::move(previous_);
}

std::string ToText(float number) {
  char digits[32];
  return {digits, std::to_chars(std::begin(digits), std::end(digits), number).ptr};
}

std::string ToLower(std::string_view text) { return ShiftLetters(text, 'A', 'a'); }
std::string ToUpper(std::string_view text) { return ShiftLetters(text, 'a', 'A'); }

}  // namespace engine
