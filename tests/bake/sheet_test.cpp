/*
 * Bakes drawings and checks the sheets down to their pixels: bounds and pivots, borrowed drawings,
 * cut puzzles and compression. `BakeAndOpen` has to run before `At`, as it decodes the pages and
 * files the sprites by id; `At` then turns a place in a sprite's units into a pixel of its page.
 * The atlas test needs no drawing and packs plain images directly.
 */
#include <webp/decode.h>

#include <nlohmann/json.hpp>
#include <span>

#include "bake/atlas.h"
#include "bakery.h"

namespace bake {
namespace {

using nlohmann::json;

constexpr uint32_t kRed = 0xffff0000;
constexpr uint32_t kWhite = 0xffffffff;

/// For large pages, which keep alpha exactly and colour nearly.
MATCHER_P(LooksLike, colour, "") {
  for (const int shift : {0, 8, 16}) {
    if (std::abs(int(arg >> shift & 255) - int(colour >> shift & 255)) > 12) return false;
  }
  return arg >> 24 == colour >> 24;
}

/// Reads a baked sheet back, at its sharper density.
class SheetTest : public Bakery {
 protected:
  // The drawing must lie at the top of the content folder, since a page's file is named without
  // its folder.
  void BakeAndOpen(const std::string& name) {
    BakeWell();
    sheet = json::parse(ReadFile(Baked(name + ".sheet")));
    for (const json& page : sheet["densities"][1]["pages"]) {
      const std::string file = ReadFile(Baked(page["file"]));
      const Image& image = pages.emplace_back(page["size"][0], page["size"][1]);
      const int stride = 4 * image.width();
      // BGRA bytes read as a little-endian uint32_t give 0xAARRGGBB, the form of `kRed`.
      ASSERT_TRUE(WebPDecodeBGRAInto(reinterpret_cast<const uint8_t*>(file.data()), file.size(),
                                     reinterpret_cast<uint8_t*>(image.row(0)),
                                     stride * image.height(), stride));
    }
    for (const json& sprite : sheet["sprites"]) sprites[sprite["id"]] = sprite;
  }

  /// The sprite's straight ARGB pixel at a place in units, y up.
  uint32_t At(const std::string& id, double x, double y) {
    const json& frame = sprites.at(id)["frames"][1];
    const auto [left, bottom, right, top] = sprites.at(id)["bounds"].get<std::array<double, 4>>();
    const auto [column, row, width, height] = frame["rect"].get<std::array<int, 4>>();
    // Outside the bounds is transparent. The top edge belongs to the sprite and the bottom does
    // not, because rows count downwards: with bounds from 10 to 30 and 100 rows, y = 30 is row 0
    // and y = 10.1 is row 99.
    if (x < left || x >= right || y <= bottom || y > top) return 0;
    return pages[frame["page"]].row(
        row + (top - y) / (top - bottom) *
                  height)[column + static_cast<int>((x - left) / (right - left) * width)];
  }

  json sheet;
  std::map<std::string, json> sprites;
  std::vector<Image> pages;
};

TEST_F(SheetTest, MeasuresSpritesFromTheOriginWithYUp) {
  Draw("a.svg", R"(
    <g id='box' data-bone='head' data-border='1 2 3 4'>
      <rect x='10' y='20' width='40' height='20' stroke='red' stroke-width='5'/></g>
    <g id='wide' display='none' data-pivot='0 0' data-density='0.5'>
      <rect x='-900' y='60' width='1800' height='20' fill='red'/></g>
    <g id='tag' data-sticker=''><rect x='-60' y='30' width='40' height='40' fill='red'/></g>)",
       "viewBox='-100 0 200 100' data-origin='10 90'");
  BakeAndOpen("a");

  // The stroke adds 2.5 on each side: x from 7.5 to 52.5, less the origin's 10, is -2.5 to 42.5,
  // and 90 less y is 47.5 to 72.5. Both are then rounded outwards.
  EXPECT_EQ(sprites["box"]["bounds"], json({-3, 47, 43, 73}));
  EXPECT_EQ(sprites["box"]["pivot"], json({20, 60}));
  EXPECT_EQ(sprites["box"]["border"], json({1, 2, 3, 4}));
  EXPECT_EQ(sprites["box"]["data"]["bone"], "head");

  EXPECT_EQ(sprites["wide"]["hidden"], true);
  EXPECT_EQ(sprites["wide"]["bounds"], json({-110, 10, 90, 30}));
  EXPECT_EQ(sprites["wide"]["pivot"], json({-10, 90}));
  EXPECT_EQ(sprites["wide"]["frames"][1]["rect"][2], 130);
  EXPECT_EQ(At("wide", -110, 30), kRed);
  EXPECT_EQ(At("wide", 89.9, 10.1), kRed);

  EXPECT_EQ(sprites["tag"]["pivot"], json({-50, 40}));
  EXPECT_EQ(At("tag", -50, 40), kRed);
  // The tag's red ends at y = 60. The white rim covers 8 units above it but not 12.
  EXPECT_EQ(At("tag", -50, 68), kWhite);
  EXPECT_EQ(At("tag", -50, 72) >> 24, 0u);
  EXPECT_NEAR(At("tag", -50, 7) >> 24, 64, 8) << "the shadow";
}

TEST_F(SheetTest, ABorrowedDrawingKeepsItsSizeItsPaintsAndItsHiddenGroups) {
  Draw("lender.svg", R"svg(
    <linearGradient id='paint'><stop stop-color='red'/></linearGradient>
    <g id='shown'><rect width='20' height='20' fill='url(#paint)'/></g>
    <g id='secret' display='none'><rect width='50' height='50'/></g>)svg",
       "id='whole' viewBox='0 0 50 50'");
  Draw("a.svg", R"(
    <linearGradient id='paint'><stop stop-color='blue'/></linearGradient>
    <g id='secret' display='none'><use xlink:href='lender.svg#whole' x='100' y='30'/></g>)");
  BakeAndOpen("a");
  // The origin defaults to the middle, 100 50, so the square placed at 100 30 runs from 0 to 20.
  // The lender's hidden group would have widened it to 50.
  EXPECT_EQ(sprites["secret"]["bounds"], json({0, 0, 20, 20}));
  // Both drawings define `paint`, and the lender's red must win over the borrower's blue.
  EXPECT_EQ(At("secret", 10, 10), kRed);
}

TEST_F(SheetTest, PlacedPiecesInterlockAndLeaveNoGap) {
  Draw("a.svg", "<g id='all' data-cut='3x2'><rect width='600' height='300' fill='red'/></g>",
       "viewBox='0 0 600 300'");
  BakeAndOpen("a");
  // The whole, and three sprites for each of six parts. The parts are counted by rows, so part 5
  // is the bottom right one, centred on 200, -75.
  ASSERT_EQ(sprites.size(), 1u + 3 * 6);
  for (const char* id : {"piece-5", "placed-5", "hollow-5"})
    EXPECT_EQ(sprites[id]["pivot"], json({200, -75}));
  EXPECT_THAT(At("placed-1", -120, 75), LooksLike(kRed)) << "a knob";
  EXPECT_EQ(At("placed-0", -120, 75) >> 24, 0u) << "its socket";
  EXPECT_THAT(At("piece-0", -305, 75), LooksLike(kWhite)) << "the edge reaches past the sheet";
  EXPECT_EQ(At("placed-0", -298, 148) >> 24, 0u) << "a round corner";

  // A line through knobs, and one through the points where four pieces meet.
  for (const double y : {75, 0}) {
    for (double x = -298; x < 298; x += 0.5) {
      double shining_through = 1;
      for (int piece = 0; piece < 6; ++piece) {
        // Alphas of 0.9 and 0.8 leave 0.1 * 0.2 = 0.02 and pass, while two edges of 0.5 that
        // merely meet leave 0.25 and fail.
        shining_through *= 1 - (At("placed-" + std::to_string(piece), x, y) >> 24) / 255.0;
      }
      ASSERT_LT(shining_through, 0.03) << "at " << x << ", " << y;
    }
  }
}

TEST_F(SheetTest, CompressionLeavesNoDarkFringeAroundAShape) {
  Draw("a.svg", "<g id='ball'><circle cx='200' cy='200' r='190' fill='#ffc83c'/></g>",
       "viewBox='0 0 400 400'");
  BakeAndOpen("a");
  const Image& page = pages.at(0);
  for (const uint32_t pixel : std::span(page.row(0), page.width() * page.height())) {
    // The faintest pixels are left out. The rest are made opaque for the comparison, as
    // `LooksLike` wants equal alpha.
    if (pixel >> 24 < 64) continue;
    ASSERT_THAT(pixel | 0xff000000, LooksLike(0xffffc83c));
  }
}

TEST(AtlasTest, SpillsOntoMorePagesAndSurroundsEachImageWithItsOwnEdge) {
  std::vector<Image> images;
  for (uint32_t i = 0; i < 40; ++i) {
    const Image& image = images.emplace_back(1000 - 19 * i, 600 + i * 37 % 390);
    // Each image has a value of its own, so a neighbour that overlaps it or its margin spoils the
    // count below.
    std::fill_n(image.row(0), image.width() * image.height(), i + 1);
  }
  const Atlas atlas = PackAtlas(images);
  EXPECT_GT(atlas.pages.size(), 1u);
  for (uint32_t i = 0; i < images.size(); ++i) {
    const auto [index, x, y] = atlas.places[i];
    const Image& page = atlas.pages[index];
    ASSERT_LE(std::max(page.width(), page.height()), kMaxPageSide);
    const int width = images[i].width() + 2 * kExtrusion;
    for (int row = y - kExtrusion; row < y + images[i].height() + kExtrusion; ++row) {
      const uint32_t* pixels = page.row(row) + x - kExtrusion;
      ASSERT_EQ(std::count(pixels, pixels + width, i + 1), width) << "image " << i;
    }
  }
}

}  // namespace
}  // namespace bake
