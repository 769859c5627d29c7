/*
 * Cuts one picture into jigsaw sprites. Jigsaw knows where the lines run, Puzzle paints from a
 * single rendering of the picture, and CutIntoPieces pairs each painter with the box its ink
 * fills. The painters outlive that call and share one Puzzle, which their closures keep alive.
 * Inside Puzzle the current cairo path passes from call to call: tracing adds to it, Stroke and
 * PaintHollow keep it, a plain fill or a clip uses it up, so the order of calls matters.
 */
#include "bake/cutter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "bake/sticker.h"

namespace bake {
namespace {

// In canvas units. The frame and the pieces' outer corners share it, so that a finished puzzle
// fills its board.
constexpr double kCornerRadius = 24;
/// Pieces are resampled from one rendering, made well above the sharpest density.
constexpr double kPictureDensity = 2.6;
constexpr double kHollowSharpness = 0.5;
constexpr double kBoardSharpness = 0.75;

/// Half a knob as Bézier points, from its shoulder to its crown, in shorter cell sides: x along
/// the edge from its middle, y outwards.
constexpr std::array<Point, 10> kHalfKnob{{{-0.170, -0.018},
                                           {-0.080, -0.022},
                                           {-0.048, 0.012},
                                           {-0.080, 0.056},
                                           {-0.096, 0.078},
                                           {-0.116, 0.096},
                                           {-0.116, 0.130},
                                           {-0.116, 0.190},
                                           {-0.062, 0.226},
                                           {0, 0.226}}};

/// The lines along which a picture is cut.
class Jigsaw {
 public:
  Jigsaw(const Box& area, int columns, int rows)
      : area_(area),
        columns_(columns),
        rows_(rows),
        cell_{1.0 * area.width() / columns, 1.0 * area.height() / rows} {}

  int count() const { return columns_ * rows_; }
  Point Centre(int piece) const { return At(piece % columns_ + 0.5, piece / columns_ + 0.5); }

  /// Holds the piece with its knobs and its sticker edge.
  Box Surroundings(int piece) const {
    const Point centre = Centre(piece);
    const Box middle{static_cast<int>(centre.x), static_cast<int>(centre.y),
                     static_cast<int>(centre.x), static_cast<int>(centre.y)};
    // A piece reaches half a cell from its centre and a knob adds 0.226 of the shorter side, so
    // 0.726 of the longer side at most. The 2 makes up for the fractions dropped from the centre
    // and the product. Cells of 200 by 150 give 150 + kStickerReach + 2.
    return middle.Grown(static_cast<int>(0.75 * std::max(cell_.x, cell_.y)) + kStickerReach + 2);
  }

  void TraceFrame(cairo_t* pen) const {
    const Box inner = area_.Grown(-kCornerRadius);
    const double quarter = std::numbers::pi / 2;
    cairo_new_sub_path(pen);
    cairo_arc(pen, inner.right, inner.bottom, kCornerRadius, 0, quarter);
    cairo_arc(pen, inner.left, inner.bottom, kCornerRadius, quarter, 2 * quarter);
    cairo_arc(pen, inner.left, inner.top, kCornerRadius, 2 * quarter, 3 * quarter);
    cairo_arc(pen, inner.right, inner.top, kCornerRadius, 3 * quarter, 4 * quarter);
    cairo_close_path(pen);
  }

  /// Adds the piece's outline to the path, clockwise from its top left.
  void TracePiece(cairo_t* pen, int piece) const {
    const int column = piece % columns_;
    const int row = piece / columns_;
    const std::array corners{At(column, row), At(column + 1, row), At(column + 1, row + 1),
                             At(column, row + 1)};
    // For each side: 1 is a knob, -1 a socket, 0 the picture's edge.
    const int upright = (column + row) % 2 == 0 ? 1 : -1;
    // In the order top, right, bottom, left. Neighbours differ in the parity of column + row, so a
    // knob meets a socket: piece 0 has -1 on its right, and the piece beside it 1 on its left.
    const std::array knobs{row > 0 ? upright : 0, column < columns_ - 1 ? -upright : 0,
                           row < rows_ - 1 ? upright : 0, column > 0 ? -upright : 0};
    cairo_new_sub_path(pen);
    for (int side = 0; side < 4; ++side) {
      const Point from = corners[side];
      // Each side starts where the one before it ends, so two flat sides in a row meet in a corner
      // of the picture. Side 0 starts at the top left, where the arc turns from pi to 1.5 pi.
      if (knobs[side] == 0 && knobs[(side + 3) % 4] == 0) {
        const Point centre = Centre(piece);
        const double start = (side + 2) * std::numbers::pi / 2;
        cairo_arc(pen, from.x + std::copysign(kCornerRadius, centre.x - from.x),
                  from.y + std::copysign(kCornerRadius, centre.y - from.y), kCornerRadius, start,
                  start + std::numbers::pi / 2);
      } else {
        cairo_line_to(pen, from.x, from.y);
      }
      // An arc is drawn only ahead of a flat side, so the pen stands exactly on `from` here, where
      // the first curve begins.
      if (knobs[side] != 0) TraceKnob(pen, from, corners[(side + 1) % 4], knobs[side]);
    }
    cairo_close_path(pen);
  }

 private:
  Point At(double column, double row) const {
    return {area_.left + column * cell_.x, area_.top + row * cell_.y};
  }

  /// The shape is symmetric, so the two neighbours, who pass it in opposite ways, draw one line.
  void TraceKnob(cairo_t* pen, Point from, Point to, int outwards) const {
    // Measuring by the shorter side makes knobs equally large on long and short edges. In cells of
    // 200 by 150, `end` is 0.667 on a long edge and 0.5 on a short one.
    const double size = std::min(cell_.x, cell_.y);
    const double end = std::hypot(to.x - from.x, to.y - from.y) / size / 2;
    std::vector<Point> points{{-end * 0.8, 0}, {-end * 0.3 - 0.14, -0.013}};
    points.insert(points.end(), kHalfKnob.begin(), kHalfKnob.end());
    // The crown lies on the axis and is not repeated: 12 points, 11 mirrored ones and the end make
    // 24, which is 8 curves.
    for (int i = std::ssize(points) - 2; i >= 0; --i) points.push_back({-points[i].x, points[i].y});
    points.push_back({end, 0});

    cairo_save(pen);
    cairo_translate(pen, (from.x + to.x) / 2, (from.y + to.y) / 2);
    cairo_rotate(pen, std::atan2(to.y - from.y, to.x - from.x));
    // Going clockwise, the outside lies to the left, which is negative y after the turn, hence the
    // minus. A socket flips the sign and bends inwards.
    cairo_scale(pen, size, -size * outwards);
    for (size_t i = 0; i < points.size(); i += 3) {
      cairo_curve_to(pen, points[i].x, points[i].y, points[i + 1].x, points[i + 1].y,
                     points[i + 2].x, points[i + 2].y);
    }
    cairo_restore(pen);
  }

  Box area_;
  int columns_;
  int rows_;
  Point cell_;
};

/// Paints the sprites of one cut picture.
class Puzzle {
 public:
  Puzzle(const Sprite& picture, int columns, int rows)
      : jigsaw_(picture.bounds, columns, rows), picture_(picture.bounds, kPictureDensity) {
    picture.paint(picture_);
  }

  const Jigsaw& jigsaw() const { return jigsaw_; }

  void PaintBoard(cairo_t* pen) const {
    jigsaw_.TraceFrame(pen);
    cairo_set_source_rgb(pen, 1.0, 0.965, 0.89);
    cairo_fill(pen);
    cairo_set_operator(pen, CAIRO_OPERATOR_ATOP);
    UsePicture(pen);
    cairo_paint_with_alpha(pen, 0.3);
    // All outlines go into one path, so the translucent stroke does not paint a line twice where
    // two pieces share it. The narrower brown stroke leaves 3 units of white on each side.
    for (int piece = 0; piece < jigsaw_.count(); ++piece) jigsaw_.TracePiece(pen, piece);
    cairo_set_source_rgba(pen, 1, 1, 1, 0.6);
    Stroke(pen, 11);
    cairo_set_source_rgb(pen, 0.78, 0.63, 0.47);
    Stroke(pen, 5);
  }

  // Leaves the outline as the current path, which PaintPlaced and PaintLoose go on to stroke.
  void PaintHollow(cairo_t* pen, int piece) const {
    jigsaw_.TracePiece(pen, piece);
    cairo_set_source_rgb(pen, 1, 1, 1);
    cairo_fill_preserve(pen);
  }

  void PaintPlaced(cairo_t* pen, int piece) const {
    jigsaw_.TraceFrame(pen);
    // Keeps the widening stroke below from spilling over the picture's rounded edge.
    cairo_clip(pen);
    PaintHollow(pen, piece);
    // A unit of overlap: two soft edges that only met would let the board shine through.
    Stroke(pen, 2);
    cairo_reset_clip(pen);
    Colour(pen);
    UseShadowColour(pen, 0.1);
    Stroke(pen, 2);
  }

  void PaintLoose(cairo_t* pen, int piece) const {
    PaintHollow(pen, piece);
    Colour(pen);
    UseShadowColour(pen, 0.22);
    // Comes before the rims, because PaintRim discards the outline.
    Stroke(pen, 3);
    cairo_set_source_rgba(pen, 1, 1, 1, 0.42);
    PaintRim(pen, piece, {3, 5});
    UseShadowColour(pen, 0.2);
    PaintRim(pen, piece, {-3, -6});
  }

 private:
  static void Stroke(cairo_t* pen, double width) {
    cairo_set_line_width(pen, width);
    cairo_stroke_preserve(pen);
  }

  void UsePicture(cairo_t* pen) const {
    cairo_set_source_surface(pen, picture_.image.surface(), 0, 0);
    cairo_matrix_t to_pixels;
    // A pattern's matrix leads from the user's units to its pixels, which is what a pen on the
    // picture's view does. Padding repeats the border pixels where sampling goes past the picture.
    cairo_get_matrix(picture_.MakePen().get(), &to_pixels);
    cairo_pattern_set_matrix(cairo_get_source(pen), &to_pixels);
    cairo_pattern_set_extend(cairo_get_source(pen), CAIRO_EXTEND_PAD);
  }

  /// Lays the picture on what is drawn so far, and keeps all later paint on it too.
  void Colour(cairo_t* pen) const {
    cairo_set_operator(pen, CAIRO_OPERATOR_ATOP);
    UsePicture(pen);
    cairo_paint(pen);
  }

  /// Paints the strip of the piece that it no longer covers when moved by `shift`.
  void PaintRim(cairo_t* pen, int piece, Point shift) const {
    cairo_new_path(pen);
    cairo_save(pen);
    jigsaw_.TracePiece(pen, piece);
    cairo_translate(pen, shift.x, shift.y);
    jigsaw_.TracePiece(pen, piece);
    // Where both outlines overlap, the even-odd rule leaves the piece bare. Of the two strips that
    // remain, the ATOP operator set by Colour drops the one outside the piece: a shift of {3, 5}
    // paints the rim at the top left.
    cairo_set_fill_rule(pen, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_fill(pen);
    cairo_restore(pen);
  }

  Jigsaw jigsaw_;
  View picture_;
};

}  // namespace

std::vector<Sprite> CutIntoPieces(const Sprite& picture, int columns, int rows) {
  const auto puzzle = std::make_shared<const Puzzle>(picture, columns, rows);
  const Jigsaw& jigsaw = puzzle->jigsaw();
  std::vector<Sprite> sprites{{"board",
                               [puzzle](View& view) { puzzle->PaintBoard(view.MakePen().get()); },
                               picture.bounds, picture.bounds.middle(), kBoardSharpness}};
  const auto add = [&](const std::string& kind, auto method, double sharpness, bool sticker) {
    for (int piece = 0; piece < jigsaw.count(); ++piece) {
      Painter paint = [=](View& view) {
        std::invoke(method, *puzzle, view.MakePen().get(), piece);
      };
      if (sticker) paint = WithStickerEdge(paint);
      // Measured after wrapping, so that the sticker edge counts. A painter that left no ink would
      // make value() throw.
      const Box bounds = FindInk(paint, jigsaw.Surroundings(piece)).value();
      sprites.push_back(
          {kind + std::to_string(piece), paint, bounds, jigsaw.Centre(piece), sharpness});
    }
  };
  add("hollow-", &Puzzle::PaintHollow, kHollowSharpness, false);
  add("placed-", &Puzzle::PaintPlaced, 1, false);
  add("piece-", &Puzzle::PaintLoose, 1, true);
  return sprites;
}

}  // namespace bake
