#include "game/shelf/shelf_cache.h"

#include <filesystem>

#include "engine/services/files.h"
#include "engine/services/services.h"
#include "game/core/actions.h"

namespace TesselUtils::Shelf {

std::string ShelfCache::Folder() { return PersistentDataFolder() + "/shelf"; }

std::optional<std::string> ShelfCache::PathOf(const std::string& name) {
  if (IsPlainName(name)) return Folder() + "/" + name;
  Log("Refused \"" + name + "\": not a plain file name");
  return std::nullopt;
}

bool ShelfCache::Has(const std::string& name) {
  const auto path = PathOf(name);
  return path && FileExists(*path);
}

Task<Asset<Sprite>> ShelfCache::LoadSprite(std::string name, Vec2 largestPixels) {
  const auto path = PathOf(name);
  if (!path) co_return nullptr;
  const auto loaded = co_await Actions::LoadPNG(*path, largestPixels);
  if (loaded && loaded->decoded) co_return Sprite::Whole(loaded->texture, loaded->name);
  if (loaded) ForgetDamaged(name);
  co_return nullptr;
}

void ShelfCache::ForgetDamaged(const std::string& name) {
  const auto path = PathOf(name);
  std::error_code error;
  if (!path || !std::filesystem::remove(*path, error)) return;
  Log("The cached picture " + name + " is no picture and is fetched again at the next start");
}

}  // namespace TesselUtils::Shelf
