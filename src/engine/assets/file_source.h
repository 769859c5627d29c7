/*
 * Sets the interface by which files are found, read whole and listed, with an implementation over
 * a folder on disk.
 */
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace engine {

/// Files by their relative paths.
class FileSource {
 public:
  virtual ~FileSource() = default;
  virtual bool Has(const std::string& path) const = 0;
  // Nullopt means no such file; an empty file gives an empty string instead.
  virtual std::optional<std::string> Read(const std::string& path) const = 0;
  virtual std::vector<std::string> List() const = 0;
};

class FolderSource : public FileSource {
 public:
  explicit FolderSource(std::string folder) : folder_(std::move(folder)) {}

  bool Has(const std::string& path) const override;
  std::optional<std::string> Read(const std::string& path) const override;
  std::vector<std::string> List() const override;

 private:
  std::string folder_;
};

}  // namespace engine
