#pragma once

#include <string>
#include <utility>
#include <vector>

namespace support {

/// A fresh folder that is deleted with all it holds.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::string& Path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + '/' + name; }
  /// Gives the file's path.
  std::string Write(const std::string& name, const std::string& bytes) const;

 private:
  std::string path_;
};

/// The bytes of a zip of these paths and contents, stored without compression.
std::string ZipOf(const std::vector<std::pair<std::string, std::string>>& files);

}  // namespace support
