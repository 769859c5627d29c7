#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <thread>

namespace desktop {

/// While it lives, what is written to standard error, by a library or by a program started from
/// here, is passed to `line` one line at a time, from a thread of its own: the log can then count
/// those lines with its own and roll them over with them. A line longer than `longest` bytes is
/// passed on in parts. A writer that outpaces the log waits for it, so no flood outgrows the log's
/// bound.
///
/// `line` must not write to standard error itself.
class StandardErrorLines {
 public:
  using Line = std::function<void(std::string_view)>;
  StandardErrorLines(Line line, std::size_t longest);
  /// As `Stop` with the standard error that was there before.
  ~StandardErrorLines();
  StandardErrorLines(const StandardErrorLines&) = delete;
  StandardErrorLines& operator=(const StandardErrorLines&) = delete;

  /// False where standard error could not be taken; it is then left as it was.
  bool Taking() const { return reader_.joinable(); }

  /// Points standard error at the end of the file `afterwards` (at nothing where that cannot be
  /// opened), or where it is empty at the standard error that was there before; passes on what was
  /// written before, and ends the thread. A program started from here that still holds the old
  /// standard error can write no more.
  void Stop(const std::string& afterwards);

 private:
  void Read();
  void Take(std::string_view bytes);

  Line line_;
  std::size_t longest_;
  std::string pending_;
  int before_ = -1;
  int read_ = -1;
  int wake_[2] = {-1, -1};
  std::thread reader_;
};

/// Calls `start` with standard error pointed at nothing, for a program that it starts and that may
/// outlive the game (a browser, a mail program): what that one says is no part of the game's log,
/// and it must not depend on the game to read it.
bool StartQuietly(const std::function<bool()>& start);

}  // namespace desktop
