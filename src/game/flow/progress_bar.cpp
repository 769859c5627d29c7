/*
 * Keeps the new bar hidden through its canvas group's alpha, until the first `Show` raises that to
 * 1 and sets the fill.
 */
#include "game/flow/progress_bar.h"

#include "engine/ui/canvas.h"

ProgressBar::ProgressBar(const engine::Object& barTemplate, engine::Object& parent, float scale)
    : bar_(engine::Instantiate(barTemplate, &parent)) {
  bar_->scale = engine::Vec3(scale);
  bar_->FindOrAdd<engine::CanvasGroup>().alpha = 0;
}

void ProgressBar::Show(float progress) const {
  bar_->Get<engine::CanvasGroup>().alpha = 1;
  Fill().fillAmount = progress;
}
