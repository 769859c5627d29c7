/*
 * Flattens the object trees into one sorted list of graphics, each with the state it inherits, for
 * both painting and touch. PaintScene goes through the list forwards, so that later graphics cover
 * earlier ones, and HitTest backwards, so that the topmost answers first. ForeseeScene and BringIn
 * pass the list by and search the trees themselves, because they also want graphics that are not
 * shown.
 */
#include "engine/ui/view.h"

#include <algorithm>
#include <ranges>

#include "engine/base/frame.h"
#include "engine/scene/camera.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/painter.h"

namespace engine {
namespace {

// Each object works on its own copy of the state, so what its visuals change reaches its graphics
// and its children but not its siblings. Parents are placed before their children and so lie
// behind them at equal sorting.
void Collect(const Object& object, const ViewState& parent, std::vector<PlacedGraphic>& placed) {
  if (!object.ActiveInHierarchy()) return;
  ViewState state = parent;
  state.toWorld = parent.toWorld * object.MatrixIn(parent.rect);
  state.rect = object.RectIn(parent.rect);
  // A pass of its own, so that a graphic also feels a visual that comes after it on the same
  // object.
  for (const auto& component : object.Components()) {
    if (Visual* visual = component->AsVisual(); visual && visual->Running()) visual->Affect(state);
  }
  // Leaves out the children too. For touches the walk goes on, so a fully transparent object can
  // still be hit.
  if (state.forDrawing && state.alpha <= 0) return;
  for (const auto& component : object.Components()) {
    Visual* visual = component->AsVisual();
    Graphic* graphic = visual && visual->Running() ? visual->AsGraphic() : nullptr;
    if (!graphic || (state.forDrawing && graphic->color.a <= 0)) continue;
    if (ViewState own = state; graphic->Settle(own)) placed.push_back({graphic, own});
  }
  for (int i = 0; i < object.ChildCount(); ++i) Collect(object.Child(i), state, placed);
}

bool InModalCanvas(const Object& object) {
  for (const Object* above = &object; above; above = above->Parent()) {
    if (const Canvas* canvas = above->Find<Canvas>(); canvas && canvas->modal) return true;
  }
  return false;
}

}  // namespace

std::vector<PlacedGraphic> CollectGraphics(bool forDrawing) {
  std::vector<PlacedGraphic> placed;
  for (const auto& root : TheWorld().Roots()) Collect(*root, {.forDrawing = forDrawing}, placed);
  // Must be stable: graphics with sorting 0, 5, 0 come out as first, third, second, which keeps
  // the order of the tree among equals.
  std::ranges::stable_sort(placed, {},
                           [](const PlacedGraphic& each) { return each.state.sorting; });
  return placed;
}

void PaintScene(Painter& painter) {
  painter.BeginFrame();
  for (const PlacedGraphic& each : CollectGraphics(true)) {
    painter.BeginGraphic(each.state, each.graphic->color);
    Guard(each.graphic, [&] { each.graphic->Draw(painter); });
  }
}

void ForeseeScene(Painter& painter) {
  // The lower left corner's distance from the world's origin on each axis. With absolute places,
  // one comparison covers both sides.
  const Vec2 edge = glm::abs(ScreenToWorld({0, 0}));
  for (const auto& root : TheWorld().Roots()) {
    for (const Graphic* graphic : root->FindAllInChildren<Graphic>(true)) {
      const Vec2 place = glm::abs(Vec2(graphic->object().WorldPosition()));
      // What stands beside the screen, like most of the menu's tiles, is loaded as it comes near.
      // So is a panel that waits out of sight for a tap that may never come, like the parental
      // gate and the quit popup.
      if (place.x > edge.x || (place.y > edge.y && InModalCanvas(graphic->object()))) continue;
      graphic->Foresee(painter);
    }
  }
}

bool BringIn(Painter& painter, const Object& panel) {
  return painter.Bring([&] {
    for (const Graphic* graphic : panel.FindAllInChildren<Graphic>(true)) graphic->Foresee(painter);
  });
}

// Takes the panels by value, because the coroutine still needs them after the caller has gone on.
Task<> PagesOnScreen(std::vector<Ref<Object>> panels) {
  const double until = PlayTime() + kLongestWaitForPages;
  // A panel that is gone counts as arrived. This is asked before the first wait, so panels that
  // are ready cost no frame.
  const auto arrived = [&] {
    return std::ranges::all_of(
        panels, [](const Ref<Object>& panel) { return !panel || BringIn(ThePainter(), *panel); });
  };
  while (!arrived() && PlayTime() < until) co_await NextFrame();
}

Hit HitTest(Vec2 pixels) {
  const Vec2 point = ScreenToWorld(pixels);
  const auto placed = CollectGraphics(false);
  for (auto each = placed.rbegin(); each != placed.rend(); ++each) {
    const ViewState& state = each->state;
    // The clip is tested in world space but the hit rect in the graphic's own. An object scaled to
    // 0 has no inverse, so that check has to come before the last one.
    if (each->TakesTouches() && state.clip.Contains(point) && state.toWorld.Invertible() &&
        each->graphic->HitRect(state.rect).Contains(state.toWorld.Inverse() * point)) {
      return {&each->graphic->object(), state.modal};
    }
  }
  return {};
}

}  // namespace engine
