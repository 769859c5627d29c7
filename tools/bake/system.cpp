#include "bake/system.h"

#include <glib.h>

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

[[noreturn]] void Throw(GError* owned) {
  const std::string message = owned->message;
  g_error_free(owned);
  throw std::runtime_error(message);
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
  const fs::path beside = file.string() + ".part";
  std::ofstream stream(beside, std::ios::binary);
  stream.write(bytes.data(), std::ssize(bytes));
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

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

ProgramResult RunProgram(const std::vector<std::string>& arguments) {
  std::vector<gchar*> argv;
  for (const std::string& argument : arguments)
    argv.push_back(const_cast<gchar*>(argument.c_str()));
  argv.push_back(nullptr);
  gchar* output = nullptr;
  gchar* errors = nullptr;
  gint status = 0;
  GError* error = nullptr;
  if (!g_spawn_sync(nullptr, argv.data(), nullptr, G_SPAWN_SEARCH_PATH, nullptr, nullptr, &output,
                    &errors, &status, &error)) {
    Throw(error);
  }
  return {status == 0, TakeText(output) + TakeText(errors)};
}

ScratchFolder::ScratchFolder(const fs::path& parent) {
  fs::create_directories(parent);
  std::string name = parent / "scratch-XXXXXX";
  if (!g_mkdtemp_full(name.data(), 0777)) {
    throw std::system_error(errno, std::generic_category(), "cannot write in " + parent.string());
  }
  path_ = name;
}

ScratchFolder::~ScratchFolder() {
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

}  // namespace bake
