#pragma once

#include "engine/scene/camera.h"
#include "engine/ui/graphic.h"

namespace engine {

/// The outermost canvas sizes its object to fill the view. One inside it can override the sorting.
class Canvas : public Visual {
 public:
  void Describe(Fields& fields) override;
  void Affect(ViewState& state) const override;

  /// Takes effect at once. `match` 1 makes the canvas as high as the reference, 0 as wide.
  void SetScaling(Vec2 referenceResolution, float match);

  std::string sortingLayer = "default";
  int sortingOrder = 0;
  bool overrideSorting = false;
  /// For the graphics that have no nearer canvas.
  bool takesTouches = true;
  /// Where it takes a touch, the colliders below get none.
  bool modal = false;

 protected:
  void OnPlaced() override { Fit(); }
  void OnLayout() override { Fit(); }

 private:
  void Fit();

  Vec2 referenceResolution_{kCanvasHeight};
  float match_ = 1;
};

/// Fades all below it, and can let touches pass through.
class CanvasGroup : public Visual {
 public:
  void Describe(Fields& fields) override { fields("alpha", alpha)("takesTouches", takesTouches); }
  void Affect(ViewState& state) const override;

  float alpha = 1;
  bool takesTouches = true;
};

/// Cuts its object and all below to its rect, for the eye and for touches.
class Clip : public Visual {
 public:
  void Affect(ViewState& state) const override;
};

}  // namespace engine
