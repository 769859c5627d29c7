#include "bake/atlas.h"

#include <algorithm>

namespace bake {
namespace {

/// An image of this many pixels gets a page to itself: the room beside it would mostly stay empty.
constexpr int kOwnPageArea = 1'000'000;
/// Decoding takes up to nine bytes a pixel, and memory is slow at its first use: several pages of
/// this size load faster than one large one. A character still fits on one.
constexpr int kSharedPageArea = 2'500'000;

/// The room that one image needs, and later its place.
struct Cell {
  size_t image;
  int width;
  int height;
  int x = 0;
  int y = 0;
};

struct Layout {
  std::vector<Cell> placed;
  std::vector<Cell> left_over;
  int width = 0;
  int height = 0;

  double Filled() const {
    double area = 0;
    for (const Cell& cell : placed) area += cell.width * cell.height;
    return area / width / height;
  }
};

/// The first y at which a cell at `x` lies under all those placed.
int FreeHeight(const std::vector<Cell>& placed, int x, int width) {
  int y = 0;
  for (const Cell& other : placed) {
    if (other.x < x + width && x < other.x + other.width) y = std::max(y, other.y + other.height);
  }
  return y;
}

/// Slides each cell, in turn, as far up as it goes.
Layout Arrange(const std::vector<Cell>& cells, int page_width) {
  // The first cell is the tallest, and always has room.
  const int page_height =
      std::clamp(kSharedPageArea / page_width, cells.front().height, kMaxPageSide);
  Layout layout;
  std::vector<int> columns{0};
  for (Cell cell : cells) {
    cell.y = kMaxPageSide;
    for (const int x : columns) {
      if (x + cell.width > page_width) continue;
      const int y = FreeHeight(layout.placed, x, cell.width);
      if (std::tie(y, x) < std::tie(cell.y, cell.x)) std::tie(cell.y, cell.x) = std::tie(y, x);
    }
    if (cell.y + cell.height > page_height) {
      layout.left_over.push_back(cell);
      continue;
    }
    layout.placed.push_back(cell);
    columns.push_back(cell.x + cell.width);
    layout.width = std::max(layout.width, cell.x + cell.width);
    layout.height = std::max(layout.height, cell.y + cell.height);
  }
  return layout;
}

/// The best page for the cells: the one that takes most of them, then the fullest.
Layout BestLayout(const std::vector<Cell>& cells) {
  const int narrowest = std::ranges::max(cells, {}, &Cell::width).width;
  const int widest = std::clamp(kSharedPageArea / cells.front().height, narrowest, kMaxPageSide);
  Layout best = Arrange(cells, widest);
  for (int width = narrowest; width < widest; width += 16) {
    Layout layout = Arrange(cells, width);
    if (std::pair(layout.placed.size(), layout.Filled()) >
        std::pair(best.placed.size(), best.Filled())) {
      best = std::move(layout);
    }
  }
  return best;
}

void CopyExtruded(const Image& image, const Cell& cell, const Image& page) {
  const int width = image.width();
  for (int y = 0; y < cell.height; ++y) {
    const uint32_t* from = image.row(std::clamp(y - kExtrusion, 0, image.height() - 1));
    uint32_t* to = std::fill_n(page.row(cell.y + y) + cell.x, kExtrusion, from[0]);
    std::fill_n(std::copy_n(from, width, to), kExtrusion, from[width - 1]);
  }
}

}  // namespace

Atlas PackAtlas(const std::vector<Image>& images) {
  std::vector<Layout> layouts;
  std::vector<Cell> waiting;
  for (size_t i = 0; i < images.size(); ++i) {
    const Cell cell{i, images[i].width() + 2 * kExtrusion, images[i].height() + 2 * kExtrusion};
    if (cell.width * cell.height >= kOwnPageArea || cell.width > kMaxPageSide / 2) {
      layouts.push_back(Arrange({cell}, kMaxPageSide));
    } else {
      waiting.push_back(cell);
    }
  }
  std::ranges::stable_sort(waiting, std::greater(), &Cell::height);
  while (!waiting.empty()) waiting = layouts.emplace_back(BestLayout(waiting)).left_over;

  Atlas atlas{{}, std::vector<Atlas::Place>(images.size())};
  for (const Layout& layout : layouts) {
    const Image& page = atlas.pages.emplace_back(layout.width, layout.height);
    for (const Cell& cell : layout.placed) {
      CopyExtruded(images[cell.image], cell, page);
      atlas.places[cell.image] = {atlas.pages.size() - 1, cell.x + kExtrusion, cell.y + kExtrusion};
    }
  }
  return atlas;
}

}  // namespace bake
