#pragma once

#include <optional>
#include <string>

#include "engine/assets/sprite.h"

namespace TesselUtils::Shelf {

/// The folder that keeps the service's files. Their names come from the service, so every path into
/// the folder is made here.
class ShelfCache {
 public:
  static std::string Folder();
  /// None, with a line in the log, for a name that is not a plain file name.
  static std::optional<std::string> PathOf(const std::string& name);
  static bool Has(const std::string& name);
  /// None when the file is missing or is no picture; one that is no picture is forgotten.
  static engine::Asset<engine::Sprite> LoadSprite(const std::string& name);
  /// Deletes a cached file that turned out damaged, with a line in the log, so that the service
  /// fetches it again at the next start instead of taking it for whole.
  static void ForgetDamaged(const std::string& name);
};

}  // namespace TesselUtils::Shelf
