#pragma once

#include "engine/ui/graphic.h"

namespace engine {

struct PlacedGraphic {
  Graphic* graphic;
  ViewState state;

  bool TakesTouches() const {
    return graphic->takesTouches && state.canvasTakesTouches && state.groupTakesTouches;
  }
};

/// The running graphics, back to front. For drawing, those that cannot be seen are left out.
std::vector<PlacedGraphic> CollectGraphics(bool forDrawing);
void PaintScene(Painter& painter);
/// Has the pages loaded of what the scene hides so far: its templates, pop-ups and later steps.
void ForeseeScene(Painter& painter);

struct Hit {
  Object* object = nullptr;
  bool modal = false;
};

/// The topmost graphic that takes touches at a screen point.
Hit HitTest(Vec2 pixels);

}  // namespace engine
