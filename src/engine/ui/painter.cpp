#include "engine/ui/painter.h"

#include <algorithm>
#include <limits>
#include <span>

#include "engine/base/frame.h"
#include "engine/scene/camera.h"
#include "engine/ui/graphic.h"

namespace engine {
namespace {

/// How near a sprite must come for its page to be loaded, in heights of the screen.
constexpr float kNear = 0.02f;
/// A sprite that moves towards the screen has its page loaded this many frames before it would
/// reach it at that pace, so that its decode is done by then.
constexpr float kFramesAhead = 3;

}  // namespace

void Painter::BeginFrame() {
  frame_.vertices.clear();
  frame_.indices.clear();
  frame_.batches.clear();
  held_.clear();
  covered_.clear();
  ++frameNumber_;
  const Vec2 size = ScreenPixels();
  screen_ = {{0, 0}, size};
  nearScreen_ = {Vec2(-kNear * size.y), size + kNear * size.y};
  lastPlaces_ = std::exchange(places_, {});
  worldToPixels_ = Affine::Of(size * 0.5f, 0, Vec2(1, -1) * size.y / kWorldHeight);
  // The smaller pages get less, by their share of the pixels, and at least as much as before.
  const PageSize taken = ChoosePageSize(size, kUsualDensities);
  const float texels = kUsualDensities[taken.density] * taken.share / kUsualDensities.back();
  budget_ = static_cast<std::size_t>(kPageBudgetBytes * std::clamp(texels * texels, 0.3f, 1.0f));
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
  const Rect pixels = toPixels.Bounds(area);
  const Sprite::Frame& frame = sprite.Shown();
  // A page that is there already needs no foresight.
  if (pixels.Intersection(nearScreen_).Empty() &&
      (frame.page->DecodedBytes() > 0 || !ComesNear(sprite, part, pixels))) {
    return;
  }
  const auto& texture = Use(frame.page);
  if (!texture || tint.a <= 0 || pixels.Intersection(clip_).Empty()) return;
  const Vec2 drawn = area.Size() * Vec2(glm::length(toPixels.x), glm::length(toPixels.y));
  if (drawn.x > 0 && drawn.y > 0) {
    const Vec2 texels = glm::abs(frame.uv.Size() * part.Size()) * texture->Size() / drawn;
    frame.page->leastTexelsPerPixel =
        std::min({frame.page->leastTexelsPerPixel, texels.x, texels.y});
  }
  const auto uv = [&](Vec2 share) {
    return frame.uv.min + frame.uv.Size() * Vec2(share.x, 1 - share.y);
  };
  AddQuad(texture, area, {uv(part.min), uv(part.max)}, toPixels, color_ * tint);
}

bool Painter::ComesNear(const Sprite& sprite, const Rect& part, const Rect& pixels) {
  const Place key{&sprite, part.min};
  places_[key] = pixels;
  const auto last = lastPlaces_.find(key);
  // What leaps by more than the screen in a frame does not scroll: where it goes next is unknown.
  if (last == lastPlaces_.end() ||
      glm::any(glm::greaterThan(glm::abs(pixels.min - last->second.min), screen_.Size()))) {
    return false;
  }
  const Vec2 lowest = pixels.min + (pixels.min - last->second.min) * kFramesAhead;
  const Vec2 highest = pixels.max + (pixels.max - last->second.max) * kFramesAhead;
  const Rect swept{glm::min(glm::min(lowest, highest), pixels.min),
                   glm::max(glm::max(lowest, highest), pixels.max)};
  return !swept.Intersection(nearScreen_).Empty();
}

const std::shared_ptr<Texture>& Painter::Use(const std::shared_ptr<Page>& page) {
  page->lastNeeded = frameNumber_;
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

void Painter::Foresee(const Sprite& sprite) {
  const std::shared_ptr<Page>& page = sprite.Shown().page;
  if (awaited_) {
    // As good as drawn, so that the budget keeps it for as long as it is brought. A texture that
    // cannot be had is logged once and its place left empty: nothing will come.
    if (const auto& texture = Use(page); texture && !texture->Ready()) ++*awaited_;
    return;
  }
  if (page->DecodedBytes() > 0) return;
  std::size_t bytes = page->Bytes();
  for (const std::weak_ptr<Page>& entry : loaded_) {
    if (const auto other = entry.lock()) bytes += other->DecodedBytes();
  }
  if (bytes > Budget()) return;
  Use(page);
  page->lastNeeded = std::numeric_limits<long>::max();  // It stays until it has been drawn.
}

bool Painter::Bring(const std::function<void()>& foresee) {
  awaited_ = 0;
  try {
    foresee();
  } catch (...) {
    awaited_.reset();
    throw;
  }
  return std::exchange(awaited_, std::nullopt) == 0;
}

std::size_t Painter::Budget() const { return budget_; }

void Painter::KeepToBudget() {
  std::ranges::stable_sort(loaded_, std::greater(), [](const std::weak_ptr<Page>& entry) {
    return entry.lock()->lastNeeded;
  });
  std::size_t bytes = 0;
  for (const std::weak_ptr<Page>& entry : loaded_) {
    const auto page = entry.lock();
    bytes += page->DecodedBytes();
    // What the last frame showed may be yet to come in this one.
    if (bytes > Budget() && page->lastNeeded < frameNumber_ - 1) page->Release();
  }
}

std::size_t Painter::BatchFor(const std::shared_ptr<Texture>& texture, const Rect& pixels) {
  auto& batches = frame_.batches;
  // A quad can join an earlier batch as long as it overlaps nothing that is drawn in between.
  for (std::size_t i = batches.size(); i-- > 0;) {
    Rect& covered = covered_[i];
    if (batches[i].texture == texture.get() && batches[i].clip == clip_) {
      covered = {glm::min(covered.min, pixels.min), glm::max(covered.max, pixels.max)};
      return i;
    }
    if (!covered.Intersection(pixels).Empty()) break;
  }
  batches.push_back({texture.get(), clip_, static_cast<int>(frame_.indices.size()), 0});
  held_.push_back(texture);
  covered_.push_back(pixels);
  return batches.size() - 1;
}

void Painter::AddQuad(const std::shared_ptr<Texture>& texture, const Rect& area, const Rect& uv,
                      const Affine& toPixels, Color color) {
  const std::size_t index = BatchFor(texture, toPixels.Bounds(area).Intersection(clip_));
  DrawList::Batch& batch = frame_.batches[index];
  const int first = static_cast<int>(frame_.vertices.size());
  frame_.indices.insert(frame_.indices.begin() + batch.firstIndex + batch.indexCount,
                        {first, first + 1, first + 2, first, first + 2, first + 3});
  batch.indexCount += 6;
  for (DrawList::Batch& later : std::span(frame_.batches).subspan(index + 1)) later.firstIndex += 6;

  color = glm::clamp(color, 0.0f, 1.0f);
  const glm::vec<4, std::uint8_t> tint(Color(Vec3(color) * color.a, color.a) * 255.0f + 0.5f);
  for (const Vec2 corner : {Vec2(0, 0), Vec2(1, 0), Vec2(1, 1), Vec2(0, 1)}) {
    frame_.vertices.push_back({toPixels * glm::mix(area.min, area.max, corner),
                               {tint.r, tint.g, tint.b, tint.a},
                               glm::mix(uv.min, uv.max, corner)});
  }
}

}  // namespace engine
