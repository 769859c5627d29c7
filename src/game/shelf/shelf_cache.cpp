/*
 * Keeps the shelf's files in one folder and, in the preferences, a list of names not to ask for
 * again. Has, LoadSprite, ForgetDamaged and Remove get their path from PathOf, so a name that is
 * not plain never reaches the disk through them. KeepOnly and Sizes walk the folder instead, and
 * take a missing one for empty.
 */
#include "game/shelf/shelf_cache.h"

#include <filesystem>

#include "engine/base/frame.h"
#include "engine/scene/camera.h"
#include "engine/services/files.h"
#include "engine/services/preferences.h"
#include "engine/services/services.h"
#include "game/core/actions.h"

namespace TesselUtils::Shelf {
namespace {

/// The refused names, one a line.
constexpr char kRefusedKey[] = "shelf-refused";

std::set<std::string> RefusedNames() {
  std::set<std::string> names;
  const std::string text = ThePreferences().GetText(kRefusedKey);
  // The last name needs no line break after it. For a, a line break and b, the start goes 0, 2, 4,
  // and 4 is past the size of 3.
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = std::min(text.find('\n', at), text.size());
    names.insert(text.substr(at, end - at));
    at = end + 1;
  }
  return names;
}

}  // namespace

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
  // Only a file that was refused is deleted; after another failure it stays.
  if (loaded && loaded->refused) ForgetDamaged(name);
  co_return nullptr;
}

void ShelfCache::ForgetDamaged(const std::string& name) {
  const auto path = PathOf(name);
  std::error_code error;
  // The removal gives false for a missing file as well as for an error, so the log tells only of
  // real deletions.
  if (!path || !std::filesystem::remove(*path, error)) return;
  Log("The cached picture " + name + " is no picture and is fetched again at the next start");
}

}  // namespace TesselUtils::Shelf

namespace TesselUtils::Shelf {

bool ShelfCache::Refused(const std::string& name) { return RefusedNames().contains(name); }

void ShelfCache::Refuse(const std::string& name) {
  // No file name is longer, so the list stays small in the preferences whatever the document says.
  constexpr std::size_t kLongestName = 255;
  // A line break inside a name would make two entries of it, and a repeated name would lengthen
  // the text for nothing.
  if (name.size() > kLongestName || name.find('\n') != std::string::npos || Refused(name)) return;
  const std::string text = ThePreferences().GetText(kRefusedKey);
  ThePreferences().SetText(kRefusedKey, text.empty() ? name : text + "\n" + name);
}

void ShelfCache::ForgetRefusals() { ThePreferences().Delete(kRefusedKey); }

void ShelfCache::KeepOnly(const std::set<std::string>& names) {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(Folder(), error)) {
    if (!names.contains(entry.path().filename().string())) {
      // Folders go with all they hold, and so do unfinished pieces, unless they are named.
      std::filesystem::remove_all(entry.path(), error);
    }
  }
}

std::map<std::string, std::uintmax_t> ShelfCache::Sizes() {
  std::map<std::string, std::uintmax_t> sizes;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(Folder(), error)) {
    const std::string name = entry.path().filename().string();
    if (name.ends_with(".part") || !entry.is_regular_file(error)) continue;
    const std::uintmax_t bytes = entry.file_size(error);
    // After an error the size is the largest number there is, which would spoil a sum, so the file
    // is left out.
    if (!error) sizes[name] = bytes;
  }
  return sizes;
}

Vec2 ShelfCache::PixelsOnThisScreen(Vec2 units, Vec2 largest) {
  const Vec2 screen = ScreenPixels();
  // Rounded up so that the picture is not a pixel short: at 1.5 pixels to a unit, 101 units need
  // 151.5 and get 152. The clamp then gives a place without size 1 pixel.
  const Vec2 pixels = glm::ceil(units * std::min(screen.x, screen.y) / kCanvasHeight);
  return glm::clamp(pixels, Vec2(1), largest);
}

void ShelfCache::Remove(const std::string& name) {
  std::error_code error;
  if (const auto path = PathOf(name)) std::filesystem::remove(*path, error);
}

}  // namespace TesselUtils::Shelf
