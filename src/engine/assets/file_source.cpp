/*
 * Serves the regular files under one folder, read from disk as raw bytes at every call.
 */
#include "engine/assets/file_source.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace engine {

namespace fs = std::filesystem;

bool FolderSource::Has(const std::string& path) const {
  std::error_code ignored;
  return fs::is_regular_file(folder_ + "/" + path, ignored);
}

std::optional<std::string> FolderSource::Read(const std::string& path) const {
  std::ifstream file(folder_ + "/" + path, std::ios::binary);
  // On some platforms a directory opens as a stream too, so `Has` must confirm a regular file.
  if (!file || !Has(path)) return std::nullopt;
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return std::move(bytes).str();
}

std::vector<std::string> FolderSource::List() const {
  std::vector<std::string> paths;
  std::error_code ignored;
  // A folder that cannot be opened gives the end iterator, hence an empty list.
  for (const auto& entry : fs::recursive_directory_iterator(folder_, ignored)) {
    if (entry.is_regular_file()) paths.push_back(entry.path().lexically_relative(folder_).string());
  }
  return paths;
}

}  // namespace engine
