#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

/// An error is a fault of the code or the content. What the outside world does wrong (no network, a
/// damaged file) is a plain line.
enum class LogLevel { Debug, Error };

/// Both may be called from any thread.
void Log(std::string_view line);
void LogError(std::string_view line);

/// Takes the log for as long as it lives; without one, lines go to standard error.
class LogCapture {
 public:
  using Sink = std::function<void(LogLevel, std::string_view)>;
  explicit LogCapture(Sink sink);
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

 private:
  Sink previous_;
};

/// The shortest text that reads back as the same number: "0.5", "1".
std::string ToText(float number);
/// These two touch only the letters of ASCII.
std::string ToLower(std::string_view text);
std::string ToUpper(std::string_view text);

}  // namespace engine
