/*
 * Plays and draws a skeleton whose posed figure is built only when something first needs it.
 * Started is the one gate to that figure: drawing, playing and animating all pass through it, and
 * it starts the scene's animation on the way. SetData throws the figure away, so the next use
 * builds a new one. The name checks at the end work apart from this and look their skeleton up
 * only when they run.
 */
#include "engine/skeleton/ui_skeleton.h"

#include "engine/ui/painter.h"

#include <algorithm>

namespace engine {

LUMO_COMPONENT(UiSkeleton);
LUMO_COMPONENT(SkeletonView);

namespace {

NameCheck Check(SkeletonSource source, const char* what,
                bool (*has)(const SkeletonData&, const std::string&)) {
  // Copies the source but looks up the skeleton at each call, so the check may be made before the
  // skeleton's field is filled. An empty result means that the name passes.
  return [=](const std::string& name) -> std::string {
    const SkeletonData* data = source.Find();
    return !data || has(*data, name) ? "" : data->name + " has no " + what + " " + name;
  };
}

}  // namespace

void SkeletonGraphic::Describe(Fields& fields) {
  Graphic::Describe(fields);
  fields("skeleton", data_)("art", art_)("animation", animation_, AnimationOf(this))("loop", loop_)
      .Operation("Play", this, &SkeletonGraphic::PlayOnce)
      .Operation("Loop", this, &SkeletonGraphic::PlayLooping);
}

void SkeletonGraphic::Draw(Painter& painter) {
  if (data_) GetSkeleton().Draw(painter, art_.get());
}

void SkeletonGraphic::Foresee(Painter& painter) const {
  if (!data_) return;
  // Reads the sheet alone, so foreseeing does not build a figure or start its animation.
  for (const Sprite& sprite : Drawn().sprites) painter.Foresee(sprite);
}

Rect SkeletonGraphic::HitRect(const Rect& rect) const {
  // A rect with a size is kept as it is. The bounds come from the skeleton's own sheet and not
  // from the art, so a cut sheet does not change what can be hit.
  if (!rect.Empty() || !data_) return rect;
  std::optional<Rect> all;
  for (const Sprite& sprite : data_->art->sprites) {
    if (sprite.hidden) continue;
    // The first visible sprite seeds the union, so the origin is not drawn into it. If all are
    // hidden, the given rect comes back.
    const Rect soFar = all.value_or(sprite.bounds);
    all = Rect{glm::min(soFar.min, sprite.bounds.min), glm::max(soFar.max, sprite.bounds.max)};
  }
  return all.value_or(rect);
}

void SkeletonGraphic::SetData(Asset<SkeletonData> data) {
  figure_.reset();
  // Started would otherwise play the old skeleton's animation name on the new one.
  animation_.clear();
  // A sheet cut for one place holds sprites of that place's skeleton alone.
  art_.reset();
  data_ = std::move(data);
}

std::shared_ptr<TrackEntry> SkeletonGraphic::Play(int track, std::string_view name, bool loop) {
  auto entry = State().SetAnimation(track, name, loop);
  State().Apply();
  return entry;
}

void SkeletonGraphic::OnAnimate(float seconds) {
  if (data_) State().Update(seconds);
}

void SkeletonGraphic::OnDestroy() {
  // Asks for the figure directly, since State would build one just to destroy it.
  if (figure_) figure_->state.DropListeners();
}

SkeletonGraphic::Figure& SkeletonGraphic::Started() {
  if (figure_) return *figure_;
  if (!data_) throw std::logic_error(object().Path() + " has no skeleton to play");
  // The figure must be in place before Play, which comes back here through State and then returns
  // at the first line.
  figure_.emplace(data_);
  if (!animation_.empty()) Play(0, animation_, loop_);
  return *figure_;
}

void SkeletonView::Describe(Fields& fields) {
  SkeletonGraphic::Describe(fields);
  WorldSorting::Describe(fields);
}

const SkeletonData* SkeletonSource::Find() const {
  // The field is held by address and read now, so the Ref must outlive the check.
  const SkeletonGraphic* graphic =
      field_ ? field_->Get() : neighbour_->object().Find<SkeletonGraphic>();
  return graphic ? graphic->GetData().get() : nullptr;
}

NameCheck AnimationOf(SkeletonSource source) {
  return Check(source, "animation", [](const SkeletonData& data, const std::string& name) {
    return data.animations.contains(name);
  });
}

NameCheck EventOf(SkeletonSource source) {
  return Check(source, "event", [](const SkeletonData& data, const std::string& name) {
    return data.HasEvent(name);
  });
}

NameCheck SlotOrAttachmentOf(SkeletonSource source) {
  return Check(source, "slot or attachment", [](const SkeletonData& data, const std::string& name) {
    return std::ranges::any_of(data.slots, [&](const SkeletonData::Slot& slot) {
      return slot.name == name || slot.FindAttachment(name) != kNone;
    });
  });
}

}  // namespace engine
