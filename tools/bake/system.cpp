/*
 * Reads and writes whole files, digests bytes, splits text and runs other programs. WriteFile uses
 * ReadFile to spot unchanged content, and RunProgram collects a child's output through a file in a
 * ScratchFolder. A program that cannot be started throws, while one that starts and then fails is
 * reported in its result.
 */
#include "bake/system.h"

#include <fcntl.h>
#include <glib.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <iterator>
#include <sstream>

namespace bake {
namespace {

std::string TakeText(gchar* owned) {
  std::string text = owned ? owned : "";
  g_free(owned);
  return text;
}

}  // namespace

SourceError::SourceError(const fs::path& file, long line, const std::string& message)
    : std::runtime_error(file.string() + (line > 0 ? ":" + std::to_string(line) : "") + ": " +
                         message) {}

std::string ReadFile(const fs::path& file) {
  std::string bytes(fs::file_size(file), '\0');
  std::ifstream stream(file, std::ios::binary);
  if (!stream.read(bytes.data(), std::ssize(bytes))) throw SourceError(file, 0, "cannot be read");
  return bytes;
}

void WriteFile(const fs::path& file, std::string_view bytes) {
  if (fs::exists(file) && fs::file_size(file) == bytes.size() && ReadFile(file) == bytes) return;
  fs::create_directories(file.parent_path());
  // Written beside its target, the file can be renamed over it within one file system, so no
  // reader meets half of it.
  const fs::path beside = file.string() + ".part";
  std::ofstream stream(beside, std::ios::binary);
  stream.write(bytes.data(), std::ssize(bytes));
  // Closing flushes, so a full disk shows in the check below, before the old file is replaced.
  stream.close();
  if (!stream) throw std::runtime_error("cannot write " + file.string());
  fs::rename(beside, file);
}

std::string Digest(std::string_view bytes) {
  const auto* data = reinterpret_cast<const guchar*>(bytes.data());
  return TakeText(g_compute_checksum_for_data(G_CHECKSUM_SHA256, data, bytes.size())).substr(0, 32);
}

std::vector<std::string> SplitWords(const std::string& text) {
  std::istringstream stream(text);
  return {std::istream_iterator<std::string>(stream), {}};
}

// An empty line in the middle is kept, but a final newline adds none.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

ProgramResult RunProgram(const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  const ScratchFolder scratch;
  // A file, unlike a pipe, cannot fill up and stall the child while this function waits for it.
  const fs::path messages = scratch.path() / "messages";
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, messages.c_str(), O_WRONLY | O_CREAT,
                                   0600);
  // Comes after the opening of standard output, so that both streams share one file position and
  // do not overwrite each other.
  posix_spawn_file_actions_adddup2(&files, STDOUT_FILENO, STDERR_FILENO);
  // No fork: that would make every thread fault in all the images it is working on again.
  pid_t child = 0;
  const int error = posix_spawnp(&child, argv[0], &files, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&files);
  if (error) throw std::system_error(error, std::generic_category(), "cannot run " + arguments[0]);
  int status = 0;
  const bool ended = waitpid(child, &status, 0) == child;
  return {ended && status == 0, ReadFile(messages)};
}

ScratchFolder::ScratchFolder(const fs::path& parent) {
  fs::create_directories(parent);
  std::string name = parent / "scratch-XXXXXX";
  // The call puts the real name in place of the X's. Mode 0777, less the umask, suits a folder
  // that is renamed and kept.
  if (!g_mkdtemp_full(name.data(), 0777)) {
    throw std::system_error(errno, std::generic_category(), "cannot write in " + parent.string());
  }
  path_ = name;
}

ScratchFolder::~ScratchFolder() {
  // After a rename nothing is left at this path, which is no error here.
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

}  // namespace bake
