#include "engine/ui/painter.h"

#include <algorithm>

#include "engine/base/frame.h"
#include "engine/scene/camera.h"
#include "engine/ui/graphic.h"

namespace engine {
namespace {

/// Up to this many pixels on its shorter side, a screen gets the smaller sheets.
constexpr float kSmallScreen = 810;

}  // namespace

void Painter::BeginFrame() {
  frame_.vertices.clear();
  frame_.indices.clear();
  frame_.batches.clear();
  held_.clear();
  ++frameNumber_;
  const Vec2 size = ScreenPixels();
  screen_ = {{0, 0}, size};
  worldToPixels_ = Affine::Of(size * 0.5f, 0, Vec2(1, -1) * size.y / kWorldHeight);
  density_ = std::min(size.x, size.y) <= kSmallScreen ? 0 : 1;
}

void Painter::BeginGraphic(const ViewState& state, Color color) {
  toPixels_ = worldToPixels_ * state.toWorld;
  clip_ = state.clip.Empty() ? Rect{} : worldToPixels_.Bounds(state.clip).Intersection(screen_);
  area_ = state.rect;
  color_ = glm::clamp(color, 0.0f, 1.0f);
  color_.a *= state.alpha;
}

bool Painter::Shows(const Rect& area, const Affine& toPixels) const {
  return !toPixels.Bounds(area).Intersection(clip_).Empty();
}

void Painter::Draw(const Sprite& sprite, const Affine& place, Color tint) {
  DrawPart(sprite, sprite.LocalBounds(), {{0, 0}, {1, 1}}, toPixels_ * place, tint);
}

void Painter::Draw(const Sprite& sprite, const Rect& area, const Rect& part) {
  DrawPart(sprite, area, part, toPixels_, kWhite);
}

void Painter::Draw(const std::shared_ptr<Texture>& texture, const Rect& area) {
  if (Shows(area)) AddQuad(texture, area, {{0, 1}, {1, 0}}, toPixels_, color_);
}

void Painter::Fill(const Rect& area) { Draw(nullptr, area); }

void Painter::DrawPart(const Sprite& sprite, const Rect& area, const Rect& part,
                       const Affine& toPixels, Color tint) {
  if (tint.a <= 0 || !Shows(area, toPixels)) return;
  const Sprite::Frame& frame = sprite.frames[density_];
  const auto& texture = Use(frame.page);
  const auto uv = [&](Vec2 share) {
    return frame.uv.min + frame.uv.Size() * Vec2(share.x, 1 - share.y);
  };
  if (texture) AddQuad(texture, area, {uv(part.min), uv(part.max)}, toPixels, color_ * tint);
}

const std::shared_ptr<Texture>& Painter::Use(const std::shared_ptr<Page>& page) {
  page->lastDrawn = frameNumber_;
  const bool wasDecoded = page->DecodedBytes() > 0;
  const auto& texture = page->Get();
  if (!wasDecoded && page->DecodedBytes() > 0) {
    std::erase_if(loaded_, [&](const std::weak_ptr<Page>& entry) {
      const auto other = entry.lock();
      return !other || other == page || other->DecodedBytes() == 0;
    });
    loaded_.push_back(page);
    KeepToBudget();
  }
  return texture;
}

void Painter::KeepToBudget() {
  std::ranges::stable_sort(loaded_, std::greater(), [](const std::weak_ptr<Page>& entry) {
    return entry.lock()->lastDrawn;
  });
  std::size_t bytes = 0;
  for (const std::weak_ptr<Page>& entry : loaded_) {
    const auto page = entry.lock();
    bytes += page->DecodedBytes();
    // What the last frame showed may be yet to come in this one.
    if (bytes > kPageBudgetBytes && page->lastDrawn < frameNumber_ - 1) page->Release();
  }
}

void Painter::AddQuad(const std::shared_ptr<Texture>& texture, const Rect& area, const Rect& uv,
                      const Affine& toPixels, Color color) {
  auto& batches = frame_.batches;
  if (batches.empty() || batches.back().texture != texture.get() || batches.back().clip != clip_) {
    batches.push_back({texture.get(), clip_, static_cast<int>(frame_.indices.size()), 0});
    held_.push_back(texture);
  }
  const int first = static_cast<int>(frame_.vertices.size());
  for (const int corner : {0, 1, 2, 0, 2, 3}) frame_.indices.push_back(first + corner);
  batches.back().indexCount += 6;

  color = glm::clamp(color, 0.0f, 1.0f);
  const glm::vec<4, std::uint8_t> tint(Color(Vec3(color) * color.a, color.a) * 255.0f + 0.5f);
  for (const Vec2 corner : {Vec2(0, 0), Vec2(1, 0), Vec2(1, 1), Vec2(0, 1)}) {
    frame_.vertices.push_back({toPixels * glm::mix(area.min, area.max, corner),
                               {tint.r, tint.g, tint.b, tint.a},
                               glm::mix(uv.min, uv.max, corner)});
  }
}

}  // namespace engine
