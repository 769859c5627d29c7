#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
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

/// A log kept in a file, since a server's answers can make it say any amount. Once the file has
/// reached `limit` bytes it becomes `<stem>.1<extension>`, replacing the one before, and a new file
/// begins: the two hold at most about twice the limit. A line longer than a sixteenth of the limit
/// is cut. Each opening starts with a line that says when. Lines reach the disk as they are
/// written, so that they can be followed live.
class LogFile {
 public:
  /// `opened` is told of each file opened, the first one included.
  LogFile(std::filesystem::path path, std::uintmax_t limit,
          std::function<void(std::FILE*)> opened = {});
  ~LogFile();
  LogFile(const LogFile&) = delete;
  LogFile& operator=(const LogFile&) = delete;

  /// Empty when the file is open; otherwise why it could not be.
  const std::string& Failure() const { return failure_; }
  const std::filesystem::path& Path() const { return path_; }
  std::filesystem::path OlderPath() const;

  /// Not safe from several threads at once: meant for a `LogCapture` sink, which is called under
  /// the log's lock.
  void Write(LogLevel level, std::string_view line);

 private:
  void Open(const char* mode);

  std::filesystem::path path_;
  std::uintmax_t limit_;
  std::function<void(std::FILE*)> opened_;
  std::FILE* file_ = nullptr;
  std::string failure_;
};

/// The shortest text that reads back as the same number: "0.5", "1".
std::string ToText(float number);
/// These two touch only the letters of ASCII.
std::string ToLower(std::string_view text);
std::string ToUpper(std::string_view text);

}  // namespace engine
