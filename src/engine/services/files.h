#pragma once

#include <sys/types.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

// These touch no state of the engine, so any thread may call them.
namespace engine {

/// None for what is not a readable regular file of at most `maxBytes`.
std::optional<std::string> ReadFile(const std::string& path, std::size_t maxBytes = 256 << 20);
bool FileExists(const std::string& path);
bool FolderExists(const std::string& path);
/// With the folders above it; one that exists already is no error.
std::error_code MakeFolder(const std::string& path);

/// A file that is written piece by piece beside its place, and takes that place only when whole.
class NewFile {
 public:
  /// Makes the folder when it is missing.
  explicit NewFile(std::string path);
  /// Removes what was not committed.
  ~NewFile() { Discard(); }
  NewFile(const NewFile&) = delete;
  NewFile& operator=(const NewFile&) = delete;

  /// Both give the first error so far, after which nothing more is written.
  std::error_code Append(std::string_view bytes);
  std::error_code Commit();
  /// Takes its place as it is, without waiting for the disk to hold it: for a file that is
  /// checked before it is used.
  std::error_code Keep();
  /// Closes the file, and removes it unless committed. For a large one that takes a while, so it
  /// may be done on another thread before the file is let go.
  void Discard();
  /// Where the pieces are until then.
  const std::string& Beside() const { return beside_; }

 private:
  std::string path_;
  std::string beside_;
  int file_ = -1;
  off_t size_ = 0;  ///< Bytes written.
  std::error_code error_;
};

/// Writes beside the file, flushes and renames, so that the file is at every moment either the old
/// one or the new one. Makes the folder when it is missing.
[[nodiscard]] std::error_code ReplaceFile(const std::string& path, std::string_view bytes);

/// Deletes the files in the folder, then the folders with all they hold, and gives the first error.
/// A link is deleted itself and never followed.
std::error_code EmptyFolder(const std::string& path);

/// Names something directly inside a folder: not empty, "." or "..", and without separators.
bool IsPlainName(std::string_view name);
/// Plain names with slashes between them, which cannot lead out of the folder they start in.
bool IsPlainPath(std::string_view path);

}  // namespace engine
