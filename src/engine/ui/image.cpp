/*
 * Draws sprites, or a plain colour, through the Painter. Image picks an area by its fit, finds the
 * right edge from fillAmount and has DrawSliced draw the sprite cell by cell up to there.
 * SpriteView draws its sprite whole and takes scale and sorting from WorldSorting.
 */
#include "engine/ui/image.h"

#include "engine/ui/painter.h"

namespace engine {

LUMO_COMPONENT(Image);
LUMO_COMPONENT(SpriteView);

namespace {

/// Draws up to nine parts, of which the outer ones keep their thickness.
void DrawSliced(Painter& painter, const Sprite& sprite, const Rect& area, float rightEdge) {
  // As y points up, near is the lower left and far the upper right: the border holds left, top,
  // right, bottom.
  const Vec2 near(sprite.border[0], sprite.border[3]);
  const Vec2 far(sprite.border[2], sprite.border[1]);
  const Vec2 room = area.Size() / glm::max(near + far, 1e-3f);
  // One factor for both axes keeps the corners in shape: borders of 20 and 20 in a width of 30
  // shrink by 0.75 to 15 each. Spare room does not enlarge them.
  const float shrink = glm::clamp(std::min(room.x, room.y), 0.0f, 1.0f);
  const Vec2 edges[] = {area.min, area.min + near * shrink, area.max - far * shrink, area.max};
  const Vec2 shares[] = {Vec2(0), near / sprite.Size(), 1.0f - far / sprite.Size(), Vec2(1)};
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      Rect cell{{edges[column].x, edges[row].y}, {edges[column + 1].x, edges[row + 1].y}};
      Rect part{{shares[column].x, shares[row].y}, {shares[column + 1].x, shares[row + 1].y}};
      if (cell.Empty() || cell.min.x >= rightEdge) continue;
      if (cell.max.x > rightEdge) {
        // Needs the cell's full width, so it comes before cell.max.x changes. A cell from 0 to 100
        // cut at 25 shows the left quarter of its part.
        part.max.x = glm::mix(part.min.x, part.max.x, (rightEdge - cell.min.x) / cell.Size().x);
        cell.max.x = rightEdge;
      }
      painter.Draw(sprite, cell, part);
    }
  }
}

}  // namespace

void Image::Describe(Fields& fields) {
  Graphic::Describe(fields);
  fields("sprite", sprite)("fit", fit)("fillAmount", fillAmount);
}

void Image::Draw(Painter& painter) {
  Rect area = painter.Area();
  if (sprite && fit == Fit::Natural) area = sprite->LocalBounds();
  if (sprite && fit == Fit::Contain) {
    const Vec2 ratio = area.Size() / sprite->Size();
    const Vec2 half = sprite->Size() * std::min(ratio.x, ratio.y) * 0.5f;
    area = {area.Centre() - half, area.Centre() + half};
  }
  const float rightEdge = glm::mix(area.min.x, area.max.x, glm::clamp(fillAmount, 0.0f, 1.0f));
  if (sprite) return DrawSliced(painter, *sprite, area, rightEdge);
  painter.Fill({area.min, {rightEdge, area.max.y}});
}

void Image::Foresee(Painter& painter) const {
  if (sprite) painter.Foresee(*sprite);
}

std::optional<NaturallyShaped::Shape> Image::NaturalShape() const {
  if (!sprite) return std::nullopt;
  return Shape{sprite->Size(), (sprite->pivot - sprite->bounds.min) / sprite->Size(),
               sprite->pivot};
}

void Image::SetNativeSize() {
  if (!sprite) return;
  // With the anchors together, sizeDelta is the size itself.
  object().anchorMax = object().anchorMin;
  object().sizeDelta = sprite->Size();
}

void SpriteView::Describe(Fields& fields) {
  WorldSorting::Describe(fields);
  fields("sprite", sprite)("color", color);
}

void SpriteView::Draw(Painter& painter) {
  if (sprite) painter.Draw(*sprite);
}

void SpriteView::Foresee(Painter& painter) const {
  if (sprite) painter.Foresee(*sprite);
}

Rect SpriteView::WorldBounds() const {
  ViewState state{object().WorldMatrix()};
  // Brings in the scale that drawing uses, so that the bounds match what is seen.
  Settle(state);
  return state.toWorld.Bounds(sprite ? sprite->LocalBounds() : Rect{});
}

}  // namespace engine
