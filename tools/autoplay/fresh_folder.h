#pragma once

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace autoplay {

/// An empty folder that is removed with all in it.
class FreshFolder {
 public:
  FreshFolder() {
    if (!mkdtemp(path.data())) throw std::runtime_error("cannot make " + path);
  }
  ~FreshFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  FreshFolder(const FreshFolder&) = delete;
  FreshFolder& operator=(const FreshFolder&) = delete;

  std::string path = std::filesystem::temp_directory_path() / "lumo-pip-XXXXXX";
};

}  // namespace autoplay
