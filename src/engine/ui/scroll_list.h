#pragma once

#include "engine/ui/canvas.h"
#include "engine/ui/pointer.h"

namespace engine {

/// A window on a child that is longer than itself. The finger moves the child along one axis, and
/// it glides on afterwards, never beyond its ends. The whole window takes touches.
class ScrollList : public Clip, public DragHandler, public DragEndHandler {
 public:
  void Describe(Fields& fields) override;
  void OnPointerDragged(const PointerEvent& event) override;
  void OnDragEnded(const PointerEvent& event) override;

  /// How far the content has moved from its top or left end, in this object's units.
  float Offset() const { return offset_; }
  float MaxOffset() const;
  void JumpTo(float offset);

  /// A list was let go and scrolls on by itself. True when it will go further than half its window.
  static inline StaticEvent<bool> AutoScrolled;

  Ref<Object> content;
  /// Optional: a child that shows which part of the content is in view.
  Ref<Object> thumb;
  bool horizontal = false;

 protected:
  void OnPlaced() override;
  void OnAnimate(float seconds) override;
  void OnLayout() override;
  void OnDisable() override;

 private:
  int Axis() const { return horizontal ? 0 : 1; }
  /// A screen point's place along the axis; it grows the way the offset does.
  float Along(Vec2 pixels) const;

  float offset_ = 0;
  float speed_ = 0;              ///< Units a second.
  std::optional<float> finger_;  ///< Along the axis, while it drags.
  float dragged_ = 0;            ///< In this frame.
  bool letGo_ = false;           ///< Likewise. In any later frame a touch stops the glide.
};

}  // namespace engine
