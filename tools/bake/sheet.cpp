/*
 * Turns the groups of an SVG drawing into packed atlas pages and a JSON sheet that says where each
 * sprite lies on them. Both entry points load the drawing and call one shared routine, with a
 * filter that picks the groups and a scale for the densities. It measures, cuts or edges the
 * sprites first, then renders and packs them once per density. The order of the sprites ties
 * everything together: one index finds a sprite's entry, its image and its place in the atlas. The
 * sheet is written last, after every page is on disk.
 */
#include "bake/sheet.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>
#include <future>
#include <nlohmann/json.hpp>

#include "bake/atlas.h"
#include "bake/cutter.h"
#include "bake/drawing.h"
#include "bake/sticker.h"
#include "bake/webp.h"

namespace bake {
namespace {

using Json = nlohmann::ordered_json;

/// Pixels per unit: for phones up to 756 pixels high, and for the larger screens, which take them
/// smaller where they need far fewer.
constexpr std::array kDensities{0.7, 1.3};
// The least width and height of a cut piece, in units of the drawing; at density 0.7, 60 units are
// 42 pixels.
constexpr int kSmallestPiece = 60;

// The trailing %c catches anything after the second number: "3x3" fills two fields and passes,
// while "3x3a" fills three and "3x" one, so both are refused.
std::vector<Sprite> Cut(const Sprite& picture, const Group& group, const fs::path& svg) {
  int columns = 0;
  int rows = 0;
  char rest = 0;
  if (std::sscanf(group.data.at("cut").c_str(), "%3dx%3d%c", &columns, &rows, &rest) != 2 ||
      columns < 1 || rows < 1) {
    throw SourceError(svg, group.line, "data-cut needs columns and rows, as in \"3x3\"");
  }
  // With three columns the picture must be at least 180 units wide, and with two rows at least 120
  // high.
  if (std::min(picture.bounds.width() / columns, picture.bounds.height() / rows) < kSmallestPiece) {
    throw SourceError(svg, group.line, "the picture is too small for so many pieces");
  }
  return CutIntoPieces(picture, columns, rows);
}

/// The sprites that one group gives. They paint from the drawing, which must outlive them.
std::vector<Sprite> SpritesOf(const Drawing& drawing, size_t index, const fs::path& svg) {
  const Group& group = drawing.groups()[index];
  const Painter paint = [&drawing, index](View& view) { drawing.Paint(index, view); };
  const std::optional<Box> ink = FindInk(paint, drawing.sheet());
  if (!ink) throw SourceError(svg, group.line, "\"" + group.id + "\" draws nothing on the sheet");

  Sprite sprite{group.id, paint, *ink, ink->middle()};
  // A cut group returns here, so its pivot, density and sticker data do not change the pieces.
  if (group.data.contains("cut")) return Cut(sprite, group, svg);
  if (const auto pivot = drawing.Numbers(group, "pivot", 2); !pivot.empty()) {
    // A pivot is given in the drawing's own coordinates, so the origin is taken off to match the
    // bounds. Without one, the middle of the ink stays the pivot.
    sprite.pivot = {pivot[0] - drawing.origin().x, pivot[1] - drawing.origin().y};
  }
  if (const auto density = drawing.Numbers(group, "density", 1); !density.empty()) {
    if (density[0] <= 0) throw SourceError(svg, group.line, "data-density must be above 0");
    sprite.sharpness = density[0];
  }
  if (group.data.contains("sticker")) {
    sprite.paint = WithStickerEdge(paint);
    // The edge reaches past the ink, so the bounds are measured again, in a box grown by that
    // reach but kept on the sheet. The pivot stays where the bare ink put it.
    sprite.bounds =
        FindInk(sprite.paint, ink->Grown(kStickerReach).Within(drawing.sheet())).value();
  }
  return {sprite};
}

/// The sheet's entry for a sprite, without its frames. From here on y points up.
Json Describe(const Sprite& sprite, const Group& group, const Drawing& drawing) {
  // Negating y swaps the ends: a top of 10 and a bottom of 30 become -30 and -10, so the lower one
  // still comes first.
  const Box& box = sprite.bounds;
  Json entry{{"id", sprite.id},
             {"bounds", {box.left, -box.bottom, box.right, -box.top}},
             {"pivot", {sprite.pivot.x, 0 - sprite.pivot.y}},
             {"hidden", group.hidden}};
  if (const auto border = drawing.Numbers(group, "border", 4); !border.empty())
    entry["border"] = border;
  entry["data"] = group.data;
  return entry;
}

// The sprite's sharpness multiplies the density, but the result is capped so that the longer side
// fits in kMaxImageSide. A very large sprite therefore comes out coarser than the density asks.
Image Render(const Sprite& sprite, double density) {
  const double most = 1.0 * kMaxImageSide / std::max(sprite.bounds.width(), sprite.bounds.height());
  View view(sprite.bounds, std::min(density * sprite.sharpness, most));
  sprite.paint(view);
  return std::move(view.image);
}

/// Bakes the groups that `keep` takes, for sprites drawn at most `scale` times their size.
void Bake(const Drawing& drawing, const fs::path& svg, const fs::path& folder,
          const std::string& stem, const std::function<bool(const Group&)>& keep, double scale) {
  Json sheet{{"size", {drawing.size().x, drawing.size().y}},
             {"densities", Json::array()},
             {"sprites", Json::array()}};
  if (scale != 1) sheet["drawnAt"] = scale;
  std::vector<Sprite> sprites;
  std::set<std::string> ids;
  for (size_t index = 0; index < drawing.groups().size(); ++index) {
    const Group& group = drawing.groups()[index];
    if (!keep(group)) continue;
    for (Sprite& sprite : SpritesOf(drawing, index, svg)) {
      // Pieces of a cut group are checked here too, since they share one set of ids with whole
      // groups.
      if (!ids.insert(sprite.id).second) {
        throw SourceError(svg, group.line, "a second sprite is called \"" + sprite.id + "\"");
      }
      sheet["sprites"].push_back(Describe(sprite, group, drawing));
      sprites.push_back(std::move(sprite));
    }
  }

  // Pages are encoded while the next density is drawn.
  std::vector<std::future<void>> writing;
  for (size_t density = 0; density < kDensities.size(); ++density) {
    // A scale of 0.5 turns the densities 0.7 and 1.3 into 0.35 and 0.65.
    const double texels = kDensities[density] * scale;
    std::vector<Image> images;
    for (const Sprite& sprite : sprites) images.push_back(Render(sprite, texels));
    Atlas atlas = PackAtlas(images);
    Json pages = Json::array();
    for (Image& page : atlas.pages) {
      const std::string name =
          std::to_string(density) + "." + std::to_string(pages.size()) + ".webp";
      // The size is read before the next statement moves the page into its task.
      pages.push_back({{"file", stem + "." + name}, {"size", {page.width(), page.height()}}});
      writing.push_back(std::async(
          std::launch::async,
          [file = folder / name, page = std::move(page)] { WriteFile(file, EncodeWebp(page)); }));
    }
    sheet["densities"].push_back({{"texelsPerUnit", texels}, {"pages", pages}});
    for (size_t i = 0; i < images.size(); ++i) {
      const Atlas::Place& place = atlas.places[i];
      // Each pass adds one frame, so a sprite's frames stand in the order of the densities.
      sheet["sprites"][i]["frames"].push_back(
          {{"page", place.page},
           {"rect", {place.x, place.y, images[i].width(), images[i].height()}}});
    }
  }
  // get() waits for a page and rethrows what its task threw, so a failed page stops the sheet from
  // being written.
  for (std::future<void>& page : writing) page.get();
  WriteFile(folder / "sheet", sheet.dump() + "\n");
}

}  // namespace

void BakeSheet(const fs::path& svg, const fs::path& folder) {
  // The temporary drawing lives until this whole call ends, as the sprites' painters need.
  Bake(
      Drawing(svg), svg, folder, svg.stem().string(), [](const Group&) { return true; }, 1);
}

void BakeSheetPart(const fs::path& svg, const SheetPart& part, const fs::path& folder) {
  const Drawing drawing(svg);
  // The filter below would silently pass over an unknown id, so each is looked up first.
  for (const std::string& id : part.groups) {
    if (std::ranges::none_of(drawing.groups(), [&](const Group& group) { return group.id == id; }))
      throw SourceError(svg, 0, "has no group \"" + id + "\"");
  }
  Bake(
      drawing, svg, folder, part.stem,
      [&](const Group& group) { return part.groups.contains(group.id); }, part.scale);
}

}  // namespace bake
