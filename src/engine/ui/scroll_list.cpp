/*
 * Moves a content object along one axis within its window, by the finger and then by a glide that
 * dies away. The drag handlers move offset_ and gather dragged_, OnAnimate turns that into speed_
 * or spends the speed once the finger is gone, and OnLayout clamps the offset and places the
 * content and the thumb.
 */
#include "engine/ui/scroll_list.h"

#include <cmath>

#include "engine/ui/layout.h"

namespace engine {

LUMO_COMPONENT(ScrollList);

namespace {

/// A glide goes as far as its first speed would take it in this time.
constexpr float kGlideSeconds = 0.35f;
/// The finger's speed is averaged over about this long.
constexpr float kSpeedSeconds = 0.05f;
// In units a second. The decay alone would never bring a glide to a stop.
constexpr float kRestingSpeed = 20;

}  // namespace

void ScrollList::Describe(Fields& fields) {
  fields("content", content)("thumb", thumb)("horizontal", horizontal);
}

void ScrollList::OnPlaced() { object().FindOrAdd<TouchArea>(); }

void ScrollList::OnDisable() {
  finger_.reset();
  speed_ = 0;
}

float ScrollList::MaxOffset() const {
  return std::max((content->Size() - object().Size())[Axis()], 0.0f);
}

void ScrollList::JumpTo(float offset) {
  offset_ = offset;
  speed_ = 0;
}

float ScrollList::Along(Vec2 pixels) const {
  const Vec2 local = object().WorldMatrix().Inverse() * ScreenToWorld(pixels);
  // The offset grows as the finger goes left or up, hence the one minus.
  return horizontal ? -local.x : local.y;
}

void ScrollList::OnPointerDragged(const PointerEvent& event) {
  if (!object().WorldMatrix().Invertible()) return;
  const float finger = Along(event.position);
  // The first event of a drag has no finger_ yet and counts from the press, so the pixels before
  // the drag began are not lost.
  const float step = finger - finger_.value_or(Along(event.pressPosition));
  finger_ = finger;
  dragged_ += step;
  offset_ += step;
}

void ScrollList::OnDragEnded(const PointerEvent&) {
  finger_.reset();
  letGo_ = true;
  // The glide as far as the ends allow: a speed of 1000 gives 350 units, or 100 if no more are
  // left. At an end nothing remains in the direction of the speed, and no event is sent.
  const float glide = glm::clamp(offset_ + speed_ * kGlideSeconds, 0.0f, MaxOffset()) - offset_;
  if (std::abs(speed_) > kRestingSpeed && glide * speed_ > 0) {
    AutoScrolled(std::abs(glide) > object().Size()[Axis()] / 2);
  }
}

void ScrollList::OnAnimate(float seconds) {
  if (seconds <= 0) return;
  const float dragged = std::exchange(dragged_, 0.0f);
  const bool justLetGo = std::exchange(letGo_, false);
  if (finger_) {
    // The older the speed, the less it weighs: after a frame of 0.05 seconds about 37% of it is
    // left.
    speed_ = glm::mix(dragged / seconds, speed_, std::exp(-seconds / kSpeedSeconds));
  } else if (std::abs(speed_) < kRestingSpeed || (!justLetGo && ThePointer().Touch())) {
    speed_ = 0;
  } else {
    // The exact distance under exponential decay, so the frame rate does not change where a glide
    // ends.
    const float left = std::exp(-seconds / kGlideSeconds);
    offset_ += speed_ * kGlideSeconds * (1 - left);
    speed_ *= left;
  }
}

void ScrollList::OnLayout() {
  if (auto* group = content->Find<LayoutGroup>(); group && group->Running()) group->Arrange();
  const float most = MaxOffset();
  if (offset_ < 0 || offset_ > most) JumpTo(glm::clamp(offset_, 0.0f, most));

  const int axis = Axis();
  const auto hang = [&](Object& child, float fromStart) {
    // Read before the anchors meet in one point, from where sizeDelta alone makes the length.
    const float length = child.Size()[axis];
    child.anchorMin[axis] = child.anchorMax[axis] = child.pivot[axis] = horizontal ? 0 : 1;
    child.sizeDelta[axis] = length;
    child.anchoredPosition[axis] = horizontal ? fromStart : -fromStart;
  };
  hang(*content, -offset_);
  if (!thumb) return;
  thumb->SetActive(most > 0);
  if (most <= 0) return;
  const float window = object().Size()[axis];
  // A window of 400 with 1200 to scroll gives a quarter: the thumb is 100 long and starts at 300
  // when the content is at its end.
  const float share = window / (window + most);
  hang(*thumb, offset_ * share);
  thumb->sizeDelta[axis] = window * share;
}

}  // namespace engine
