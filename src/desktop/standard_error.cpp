#include "desktop/standard_error.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <utility>

namespace desktop {
namespace {

void CloseIfOpen(int& descriptor) {
  if (descriptor >= 0) close(descriptor);
  descriptor = -1;
}

}  // namespace

StandardErrorLines::StandardErrorLines(Line line, std::size_t longest)
    : line_(std::move(line)), longest_(longest > 0 ? longest : 1) {
  int pipe[2];
  if (pipe2(pipe, O_CLOEXEC) != 0) return;
  if (pipe2(wake_, O_CLOEXEC) != 0) {
    close(pipe[0]);
    close(pipe[1]);
    return;
  }
  read_ = pipe[0];
  fcntl(read_, F_SETFL, O_NONBLOCK);
  before_ = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
  // What a library had buffered goes where it was meant to.
  std::fflush(stderr);
  // Standard error itself, unlike the pipe's own ends, is handed on to programs started from here.
  const bool taken = dup2(pipe[1], STDERR_FILENO) >= 0;
  close(pipe[1]);
  if (!taken) {
    CloseIfOpen(read_);
    CloseIfOpen(wake_[0]);
    CloseIfOpen(wake_[1]);
    CloseIfOpen(before_);
    return;
  }
  reader_ = std::thread([this] { Read(); });
}

StandardErrorLines::~StandardErrorLines() {
  Stop("");
  CloseIfOpen(before_);
  CloseIfOpen(read_);
  CloseIfOpen(wake_[0]);
  CloseIfOpen(wake_[1]);
}

void StandardErrorLines::Stop(const std::string& afterwards) {
  if (!reader_.joinable()) return;
  std::fflush(stderr);
  // Standard error is never left on the pipe, whose reader goes: a write there would end the
  // program.
  int target = afterwards.empty() ? before_ : -1;
  if (!afterwards.empty()) target = open(afterwards.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  if (target < 0 || dup2(target, STDERR_FILENO) < 0) {
    const int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
    dup2(nowhere, STDERR_FILENO);
    if (nowhere >= 0) close(nowhere);
  }
  if (!afterwards.empty() && target >= 0) close(target);
  const char wake = 1;
  while (write(wake_[1], &wake, 1) < 0 && errno == EINTR) {
  }
  reader_.join();
}

void StandardErrorLines::Read() {
  // Reads are taken in bounded turns, so that a writer that never pauses cannot keep the thread
  // from hearing that it is to stop.
  constexpr int kReadsPerTurn = 16;
  char chunk[4096];
  pollfd waiting[2] = {{read_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
  for (bool stopping = false; !stopping;) {
    if (poll(waiting, 2, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    stopping = waiting[1].revents != 0;
    for (int turn = 0; turn < kReadsPerTurn; ++turn) {
      const ssize_t count = read(read_, chunk, sizeof chunk);
      if (count > 0) {
        Take({chunk, static_cast<std::size_t>(count)});
      } else if (count < 0 && errno == EINTR) {
        continue;
      } else {
        // Nothing more for now, or no writer left at all.
        stopping = stopping || count == 0;
        break;
      }
    }
  }
  if (!pending_.empty()) line_(std::exchange(pending_, {}));
}

void StandardErrorLines::Take(std::string_view bytes) {
  while (!bytes.empty()) {
    const std::size_t end = bytes.find('\n');
    const std::size_t room = longest_ - pending_.size();
    if (end != bytes.npos && end <= room) {
      pending_.append(bytes.substr(0, end));
      bytes.remove_prefix(end + 1);
    } else if (bytes.size() >= room) {
      pending_.append(bytes.substr(0, room));
      bytes.remove_prefix(room);
    } else {
      pending_.append(bytes);
      return;
    }
    line_(pending_);
    pending_.clear();
  }
}

bool StartQuietly(const std::function<bool()>& start) {
  const int before = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
  const int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (before >= 0 && nowhere >= 0) dup2(nowhere, STDERR_FILENO);
  const bool started = start();
  if (before >= 0 && nowhere >= 0) dup2(before, STDERR_FILENO);
  if (nowhere >= 0) close(nowhere);
  if (before >= 0) close(before);
  return started;
}

}  // namespace desktop
