#pragma once

#include <compare>

#include "engine/scene/fields.h"

namespace engine {

class Graphic;
class Painter;

/// Back to front: by layer, then by order, then as the tree has them.
struct Sorting {
  /// The place of "background", "default" or "foreground", in any case; -1 for another name.
  static int LayerNamed(std::string_view name);
  static std::string CheckLayer(const std::string& name);

  int layer = 1;
  int order = 0;
  auto operator<=>(const Sorting&) const = default;
};

/// What an object passes down to its graphics and its children.
struct ViewState {
  Affine toWorld;
  Rect rect;                           ///< In its own units.
  Rect clip{Vec2(-1e6f), Vec2(1e6f)};  ///< In the world.
  Sorting sorting;
  float alpha = 1;
  bool inCanvas = false;
  bool canvasTakesTouches = true;
  bool groupTakesTouches = true;
  bool modal = false;
  bool forDrawing = true;  ///< False while a touch is looked up.
};

/// A component that has a say in what is seen or hit.
class Visual : public Component {
 public:
  Visual* AsVisual() final { return this; }
  virtual Graphic* AsGraphic() { return nullptr; }
  /// Changes the state of its object and all below.
  virtual void Affect(ViewState&) const {}
};

/// Something drawn on a canvas.
class Graphic : public Visual {
 public:
  void Describe(Fields& fields) override { fields("color", color)("takesTouches", takesTouches); }
  Graphic* AsGraphic() final { return this; }

  /// In its object's units, with the pivot at the origin and y up. `color` is applied already.
  virtual void Draw(Painter& painter) = 0;
  /// Tells the painter of every sprite that it may come to draw. It need not be running.
  virtual void Foresee(Painter&) const {}
  /// Changes the state for this graphic alone. False when it has no place there.
  virtual bool Settle(ViewState& state) const { return state.inCanvas; }
  virtual Rect HitRect(const Rect& rect) const { return rect; }

  Color color = kWhite;
  /// Hit anywhere in its object's rect, whatever its alpha.
  bool takesTouches = false;
};

/// Makes a graphic one that stands in the world, outside any canvas, and is sorted on its own. It
/// is drawn as large as on a canvas.
struct WorldSorting {
  void Describe(Fields& fields) {
    fields("sortingLayer", sortingLayer, Sorting::CheckLayer)("sortingOrder", sortingOrder);
  }
  bool Settle(ViewState& state) const;

  std::string sortingLayer = "default";
  int sortingOrder = 0;
};

/// Unseen, and takes touches all over its object's rect.
class TouchArea : public Graphic {
 public:
  TouchArea() { takesTouches = true; }
  void Describe(Fields& fields) override {
    fields("takesTouches", takesTouches)("minSize", minSize);
  }
  void Draw(Painter&) override {}
  Rect HitRect(const Rect& rect) const override;

  /// A smaller rect is widened around its middle.
  Vec2 minSize{0};
};

}  // namespace engine
