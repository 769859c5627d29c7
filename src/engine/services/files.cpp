#include "engine/services/files.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <vector>

namespace engine {
namespace {

namespace fs = std::filesystem;

std::error_code LastError() { return {errno, std::generic_category()}; }

std::error_code WriteAndFlush(int file, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(file, bytes.data(), bytes.size());
    if (written < 0 && errno != EINTR) return LastError();
    if (written > 0) bytes.remove_prefix(written);
  }
  return fsync(file) == 0 ? std::error_code() : LastError();
}

}  // namespace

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

std::error_code ReplaceFile(const std::string& path, std::string_view bytes) {
  if (const auto folder = fs::path(path).parent_path(); !folder.empty()) {
    if (const auto error = MakeFolder(folder)) return error;
  }
  // Always the same name, so that what a killed run left behind is cleared by the next.
  const std::string beside = path + ".part";
  unlink(beside.c_str());
  const int file = open(beside.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (file < 0) return LastError();
  std::error_code error = WriteAndFlush(file, bytes);
  if (close(file) != 0 && !error) error = LastError();
  if (!error) fs::rename(beside, path, error);
  if (error) unlink(beside.c_str());
  return error;
}

std::error_code EmptyFolder(const std::string& path) {
  std::error_code firstError;
  std::vector<fs::path> entries;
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
  constexpr std::string_view kForbidden("/\\\0", 3);
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of(kForbidden) == name.npos;
}

bool IsPlainPath(std::string_view path) {
  for (auto slash = path.find('/'); slash != path.npos; slash = path.find('/')) {
    if (!IsPlainName(path.substr(0, slash))) return false;
    path.remove_prefix(slash + 1);
  }
  return IsPlainName(path);
}

}  // namespace engine
