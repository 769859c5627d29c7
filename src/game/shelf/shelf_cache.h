#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "engine/assets/sprite.h"
#include "engine/async/task.h"
#include "game/core/engine.h"

namespace TesselUtils::Shelf {

/// The folder that keeps the service's files. Their names come from the service, so every path into
/// the folder is made here.
class ShelfCache {
 public:
  /// The most pixels that a picture can fill in its place, on the largest screen the game is made
  /// for: a tablet whose shorter side has 2048 pixels, 1.9 to a canvas unit. No banner is larger
  /// than 1125 by 450 units; no icon than 282 units square, and the badge, the other picture of
  /// the menu's button, fits in the same. A larger picture is decoded to this size.
  static constexpr Vec2 kBannerPixels{2160, 864};
  static constexpr Vec2 kIconPixels{544, 544};
  /// The badge's place in the menu's button, in canvas units.
  static constexpr Vec2 kBadgeUnits{282, 282};
  /// The pixels that a place of `units` fills on this screen, within `largest`: a picture shown
  /// only there is decoded to this size.
  static Vec2 PixelsOnThisScreen(Vec2 units, Vec2 largest);
  /// The most that the folder keeps, in bytes, whatever the number of apps: a shelf of the most
  /// apps that a document lists, with pictures the size of their places, takes a fifth of it.
  static constexpr std::uintmax_t kLargestBytes = 96 << 20;
  /// `kLargestBytes`, unless a test sets less.
  static inline Static<std::uintmax_t> largestBytes{kLargestBytes};

  static std::string Folder();
  /// None, with a line in the log, for a name that is not a plain file name.
  static std::optional<std::string> PathOf(const std::string& name);
  static bool Has(const std::string& name);
  /// None when the file is missing or is no picture; one that is no picture, or a larger one than
  /// the screen decodes, is forgotten. Decoded to fit within `largestPixels`, while the game goes
  /// on.
  static Task<Asset<Sprite>> LoadSprite(std::string name, Vec2 largestPixels);
  /// Deletes a cached file that turned out damaged, with a line in the log, so that the service
  /// fetches it again at the next start instead of taking it for whole.
  static void ForgetDamaged(const std::string& name);

  /// A picture that was too large, that its decoder refused, or that the folder had no room for,
  /// is not asked for again until the content document changes.
  static bool Refused(const std::string& name);
  static void Refuse(const std::string& name);
  static void ForgetRefusals();
  /// Deletes every file of the folder that is not named.
  static void KeepOnly(const std::set<std::string>& names);
  /// The folder's files and their bytes, but for pieces that are still arriving.
  static std::map<std::string, std::uintmax_t> Sizes();
  static void Remove(const std::string& name);
};

}  // namespace TesselUtils::Shelf
