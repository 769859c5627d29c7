#pragma once

#include <optional>

#include "engine/ports/input.h"
#include "engine/scene/object.h"

namespace engine {

struct PointerEvent {
  Vec2 position{0};       ///< Pixels from the lower left corner.
  Vec2 pressPosition{0};  ///< Likewise.
  Ref<Object> over;       ///< What is under the finger now; may be none.
};

/// A component takes an event by deriving from its handler. The event goes to the nearest object
/// that has one, from the graphic that was pressed upwards.
struct PressHandler {
  virtual void OnPointerPressed(const PointerEvent& event) = 0;
};
struct ReleaseHandler {
  virtual void OnPointerReleased(const PointerEvent& event) = 0;
};
/// A drag that another object takes cancels the click.
struct ClickHandler {
  virtual void OnPointerClicked(const PointerEvent& event) = 0;
};
/// Once in every frame in which the finger has moved, from a few pixels on.
struct DragHandler {
  virtual void OnPointerDragged(const PointerEvent& event) = 0;
};
struct DragEndHandler {
  virtual void OnDragEnded(const PointerEvent& event) = 0;
};

/// For a component beside a collider.
struct ColliderHandler {
  virtual void OnColliderPressed() = 0;
  /// In every frame from the press on.
  virtual void OnColliderHeld() = 0;
  virtual void OnColliderReleased() = 0;
};

/// A scene takes touches while it has one of these enabled, by custom on the object "EventSystem".
/// A press that was taken always gets its release.
class EventSystem : public Component {
 public:
  static bool AnyEnabled();
};

/// Follows the one finger that counts, and hands its doings to the scene.
class Pointer {
 public:
  /// Where that finger is, or was last in this frame.
  std::optional<Vec2> Touch() const { return touch_; }
  bool BackKeyWentDown() const { return backKey_; }

  /// Off, the first finger down counts until it lifts. On, a further finger takes over from it.
  bool multiTouch = false;

  void BeginFrame();
  void Take(const InputEvent& event);
  /// After the frame's events: the drag and the hold.
  void EndFrame();

 private:
  void PutDown(const InputEvent& event);
  void Drag();
  void Lift(bool mayClick);
  PointerEvent Now() const;

  std::optional<int> finger_;
  std::optional<Vec2> touch_;
  Vec2 pressPosition_{0};
  Ref<Object> pressed_;
  Ref<Object> pressedCollider_;
  bool moved_ = false;
  bool dragging_ = false;
  bool backKey_ = false;
};

Pointer& ThePointer();

}  // namespace engine
