/*
 * Passes sorting, touch, alpha and clip settings down the tree by changing one ViewState, and fits
 * the outermost canvas to the screen. Fit runs on placement, on layout and after SetScaling, so a
 * new screen size is picked up at the next layout.
 */
#include "engine/ui/canvas.h"

#include <cmath>

#include "engine/base/frame.h"

namespace engine {

LUMO_COMPONENT(Canvas);
LUMO_COMPONENT(CanvasGroup);
LUMO_COMPONENT(Clip);

void Canvas::Describe(Fields& fields) {
  fields("sortingLayer", sortingLayer, Sorting::CheckLayer)("sortingOrder", sortingOrder);
  fields("overrideSorting", overrideSorting)("takesTouches", takesTouches)("modal", modal);
  fields("referenceResolution", referenceResolution_)("match", match_);
}

void Canvas::Affect(ViewState& state) const {
  if (!state.inCanvas || overrideSorting) {
    state.sorting = {Sorting::LayerNamed(sortingLayer), sortingOrder};
  }
  state.inCanvas = true;
  state.canvasTakesTouches = takesTouches;
  // Once set by an outer canvas, it holds for all inside.
  state.modal |= modal;
}

void Canvas::SetScaling(Vec2 referenceResolution, float match) {
  referenceResolution_ = referenceResolution;
  match_ = match;
  Fit();
}

void Canvas::Fit() {
  Object& own = object();
  if (own.Parent() && own.Parent()->FindInParents<Canvas>()) return;
  const Vec2 ratio = ScreenPixels() / referenceResolution_;
  // With match 1 only the height counts: a reference of 1000 by 2000 on a screen of 500 by 2000
  // gives 1 pixel per unit and a size of 500 by 2000.
  const float pixelsPerUnit = std::pow(ratio.x, 1 - match_) * std::pow(ratio.y, match_);
  own.anchorMin = own.anchorMax = own.pivot = Vec2(0.5f);
  own.anchoredPosition = Vec3(0);
  own.sizeDelta = ScreenPixels() / pixelsPerUnit;
  own.scale = Vec3(kWorldHeight / own.sizeDelta.y);
}

void CanvasGroup::Affect(ViewState& state) const {
  state.alpha *= glm::clamp(alpha, 0.0f, 1.0f);
  state.groupTakesTouches &= takesTouches;
}

void Clip::Affect(ViewState& state) const {
  state.clip = state.clip.Intersection(state.toWorld.Bounds(state.rect));
}

}  // namespace engine
