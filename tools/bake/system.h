#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace bake {

namespace fs = std::filesystem;

/// A fault in a source, worded as a compiler would: "file:line: message". Line 0 is the whole file.
class SourceError : public std::runtime_error {
 public:
  SourceError(const fs::path& file, long line, const std::string& message);
};

std::string ReadFile(const fs::path& file);

/// Replaces the file whole and makes its folders. A file that already has these bytes is left
/// alone.
void WriteFile(const fs::path& file, std::string_view bytes);

/// 32 hexadecimal digits that stand for the bytes.
std::string Digest(std::string_view bytes);

std::vector<std::string> SplitWords(const std::string& text);
std::vector<std::string> SplitLines(const std::string& text);

struct ProgramResult {
  bool succeeded;
  std::string messages;  ///< Standard output and standard error.
};

/// Runs a program from the search path, without a shell, and waits for it.
ProgramResult RunProgram(const std::vector<std::string>& arguments);

/// A fresh folder that is removed, with all it holds, unless it was renamed before.
class ScratchFolder {
 public:
  explicit ScratchFolder(const fs::path& parent = fs::temp_directory_path());
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  ~ScratchFolder();

  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

}  // namespace bake
