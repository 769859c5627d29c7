/*
 * Sends each log line, under one lock, to the sink installed last, or to standard error when there
 * is none. A LogCapture swaps its sink in and puts the former one back when it dies, so nested
 * captures must end in reverse order. LogFile appends to a file of bounded size and takes no lock
 * itself, relying on its caller for that.
 */
#include "engine/base/log.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <mutex>
#include <system_error>
#include <utility>

namespace engine {
namespace {

std::mutex guard;

/// Never destroyed: work that nobody waits for may still log while the program ends.
LogCapture::Sink& TheSink() {
  static LogCapture::Sink& sink = *new LogCapture::Sink;
  return sink;
}

// The sink runs with the lock held, and the mutex is not recursive: a sink must neither log nor
// make or end a LogCapture.
void Write(LogLevel level, std::string_view line) {
  const std::lock_guard lock(guard);
  if (const LogCapture::Sink& sink = TheSink()) return sink(level, line);
  std::fprintf(stderr, "%s%.*s\n", level == LogLevel::Error ? "error: " : "",
               static_cast<int>(line.size()), line.data());
}

std::string ShiftLetters(std::string_view text, char from, char to) {
  std::string shifted(text);
  for (char& c : shifted) {
    // Bytes outside the 26 letters, those of longer UTF-8 characters among them, pass unchanged;
    // 'Q' becomes 'q' as 81 - 65 + 97 = 113.
    if (c >= from && c < from + 26) c = static_cast<char>(c - from + to);
  }
  return shifted;
}

}  // namespace

void Log(std::string_view line) { Write(LogLevel::Debug, line); }
void LogError(std::string_view line) { Write(LogLevel::Error, line); }

LogCapture::LogCapture(Sink newSink) {
  const std::lock_guard lock(guard);
  previous_ = std::exchange(TheSink(), std::move(newSink));
}

LogCapture::~LogCapture() {
  const std::lock_guard lock(guard);
  TheSink() = std::move(previous_);
}

LogFile::LogFile(std::filesystem::path path, std::uintmax_t limit,
                 std::function<void(std::FILE*)> opened)
    : path_(std::move(path)), limit_(limit), opened_(std::move(opened)) {
  Open("a");
}

LogFile::~LogFile() {
  if (file_) std::fclose(file_);
}

// For "game.log" this gives "game.1.log" in the same folder.
std::filesystem::path LogFile::OlderPath() const {
  std::filesystem::path older = path_;
  return older.replace_filename(path_.stem().string() + ".1" + path_.extension().string());
}

void LogFile::Open(const char* mode) {
  std::error_code ignored;
  std::filesystem::create_directories(path_.parent_path(), ignored);
  file_ = std::fopen(path_.c_str(), mode);
  if (!file_) {
    failure_ = std::strerror(errno);
    return;
  }
  failure_.clear();
  if (opened_) opened_(file_);
  const std::time_t now = std::time(nullptr);
  std::tm parts{};
  char when[32] = "";
  if (gmtime_r(&now, &parts)) std::strftime(when, sizeof when, "%F %T UTC", &parts);
  std::fprintf(file_, "---- %s\n", when);
  std::fflush(file_);
}

void LogFile::Write(LogLevel level, std::string_view line) {
  if (!file_) return;
  // Measured on the disk, since others may write into the same file (a library, through the
  // standard error that the program has pointed at it).
  std::error_code error;
  // Checked before the line is written, so the file may pass the limit by that one line. When the
  // size cannot be read, the line still goes to the current file.
  if (const auto size = std::filesystem::file_size(path_, error); !error && size >= limit_) {
    std::fclose(file_);
    file_ = nullptr;
    // Where the file cannot be set aside it starts again empty, so that it stays bounded.
    std::filesystem::rename(path_, OlderPath(), error);
    Open(error ? "w" : "a");
    // From here on each line is dropped, and Failure() keeps the reason.
    if (!file_) return;
  }
  const std::string_view cut = "... (cut)";
  const std::size_t longest = limit_ / 16;
  const bool tooLong = line.size() > longest;
  // With a limit of 1600 bytes, a line of 300 keeps its first 91 and gets the 9 of the marker, 100
  // in all.
  if (tooLong) line = line.substr(0, longest > cut.size() ? longest - cut.size() : 0);
  std::fprintf(file_, "%s%.*s%s\n", level == LogLevel::Error ? "error: " : "",
               static_cast<int>(line.size()), line.data(), tooLong ? cut.data() : "");
  std::fflush(file_);
}

std::string ToText(float number) {
  char digits[32];
  // to_chars writes no terminating zero, so the string is built from a start and an end pointer.
  return {digits, std::to_chars(std::begin(digits), std::end(digits), number).ptr};
}

std::string ToLower(std::string_view text) { return ShiftLetters(text, 'A', 'a'); }
std::string ToUpper(std::string_view text) { return ShiftLetters(text, 'a', 'A'); }

}  // namespace engine
