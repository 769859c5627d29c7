#pragma once

#include "engine/async/waits.h"
#include "engine/scene/ref.h"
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

/// Has the pages loaded of every graphic of `panel` and below, shown or not, as for a panel that
/// is about to come in. True once they are all on the screen.
bool BringIn(Painter& painter, const Object& panel);
/// The longest that a panel holds back its coming in for its pages: far more than a page takes to
/// decode, and short enough for a grown-up's tap not to seem lost should one never come.
inline constexpr float kLongestWaitForPages = 0.5f;
/// Brings in the pages of the panels and waits until they are on the screen, or for at most
/// `kLongestWaitForPages`, or until a panel is gone. A panel that waits for this before it moves
/// in is never drawn without its pictures, however long they take to decode.
Task<> PagesOnScreen(std::vector<Ref<Object>> panels);

struct Hit {
  Object* object = nullptr;
  bool modal = false;
};

/// The topmost graphic that takes touches at a screen point.
Hit HitTest(Vec2 pixels);

}  // namespace engine
