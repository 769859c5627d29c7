/*
 * Wraps file system calls so that failures come back as error codes or empty results. NewFile
 * carries one error through its life: the first failure makes every later step a no-op that
 * repeats it. Data goes to a ".part" file, and a rename moves it to its place, after which an
 * empty `beside_` marks that nothing is left to remove. ReplaceFile runs that whole sequence in
 * one call.
 */
#include "engine/services/files.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <utility>
#include <vector>

namespace engine {
namespace {

namespace fs = std::filesystem;

std::error_code LastError() { return {errno, std::generic_category()}; }

}  // namespace

// The size is checked before any memory is taken for the bytes. A file that shrinks between the
// two steps makes the read fall short, which gives none.
std::optional<std::string> ReadFile(const std::string& path, std::size_t maxBytes) {
  std::error_code error;
  const auto size = fs::file_size(path, error);
  if (error || size > maxBytes) return std::nullopt;
  std::string bytes(size, '\0');
  std::ifstream file(path, std::ios::binary);
  if (!file.read(bytes.data(), std::ssize(bytes))) return std::nullopt;
  return bytes;
}

bool FileExists(const std::string& path) {
  std::error_code ignored;
  return fs::is_regular_file(path, ignored);
}

bool FolderExists(const std::string& path) {
  std::error_code ignored;
  return fs::is_directory(path, ignored);
}

std::error_code MakeFolder(const std::string& path) {
  std::error_code error;
  fs::create_directories(path, error);
  return error;
}

// Always the same name, so that what a killed run left behind is cleared by the next.
NewFile::NewFile(std::string path) : path_(std::move(path)), beside_(path_ + ".part") {
  if (const auto folder = fs::path(path_).parent_path(); !folder.empty()) {
    if ((error_ = MakeFolder(folder))) return;
  }
  // With the leftover gone, O_EXCL makes the open fail if anything, even a link, has taken the
  // name again.
  unlink(beside_.c_str());
  file_ = open(beside_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (file_ < 0) error_ = LastError();
}

void NewFile::Discard() {
  if (file_ < 0) return;
  close(std::exchange(file_, -1));
  if (!beside_.empty()) unlink(beside_.c_str());
  // Marks the file as closed, so that a later Append or Commit stops at the error and never uses
  // the descriptor -1.
  if (!error_) error_ = std::make_error_code(std::errc::bad_file_descriptor);
}

std::error_code NewFile::Append(std::string_view bytes) {
  [[maybe_unused]] const off_t from = size_;
  // A write may take only part of the bytes, or be interrupted by a signal; both go round again
  // with what remains.
  while (!error_ && !bytes.empty()) {
    const ssize_t written = write(file_, bytes.data(), bytes.size());
    if (written < 0 && errno != EINTR) error_ = LastError();
    if (written > 0) {
      bytes.remove_prefix(written);
      size_ += written;
    }
  }
#ifdef SYNC_FILE_RANGE_WRITE
  // Where the system can, the disk starts on the new piece now, which leaves little for the flush
  // to wait for. Only on that piece: asked for the whole file, the system walks all of it each
  // time, which made 2 MB of a large download cost 4 ms. Elsewhere the flush does it all.
  if (!error_) sync_file_range(file_, from, size_ - from, SYNC_FILE_RANGE_WRITE);
#endif
  return error_;
}

std::error_code NewFile::Commit() {
  // The flush comes before the rename, so that after a crash the final name does not stand for
  // bytes that never reached the disk.
  if (!error_ && fsync(file_) != 0) error_ = LastError();
  if (!error_) fs::rename(beside_, path_, error_);
  if (!error_) beside_.clear();
  return error_;
}

std::error_code NewFile::Keep() {
  if (!error_) fs::rename(beside_, path_, error_);
  // Copied first, because Discard sets `error_` even after a success.
  const std::error_code kept = error_;
  if (!kept) beside_.clear();
  Discard();
  return kept;
}

std::error_code ReplaceFile(const std::string& path, std::string_view bytes) {
  NewFile file(path);
  file.Append(bytes);
  return file.Commit();
}

std::error_code EmptyFolder(const std::string& path) {
  std::error_code firstError;
  std::vector<fs::path> entries;
  // The entries are gathered before any is deleted, as a change to the folder during the walk may
  // or may not show in it.
  for (fs::directory_iterator entry(path, firstError); entry != fs::directory_iterator();
       entry.increment(firstError)) {
    entries.push_back(entry->path());
  }
  if (firstError == std::errc::no_such_file_or_directory) return {};

  std::ranges::partition(entries, [](const fs::path& entry) { return !FolderExists(entry); });
  for (const fs::path& entry : entries) {
    std::error_code error;
    fs::remove_all(entry, error);
    if (!firstError) firstError = error;
  }
  return firstError;
}

bool IsPlainName(std::string_view name) {
  // The length is given because the third character is a NUL, where the literal would otherwise
  // end.
  constexpr std::string_view kForbidden("/\\\0", 3);
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of(kForbidden) == name.npos;
}

bool IsPlainPath(std::string_view path) {
  for (auto slash = path.find('/'); slash != path.npos; slash = path.find('/')) {
    if (!IsPlainName(path.substr(0, slash))) return false;
    path.remove_prefix(slash + 1);
  }
  // The last piece is checked too, so "a/b" passes, while "/a", "a//b" and "a/" each fail on an
  // empty piece.
  return IsPlainName(path);
}

}  // namespace engine
