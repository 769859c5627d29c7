#pragma once

#include "engine/scene/camera.h"
#include "engine/ui/pointer.h"
#include "game/puzzle/animation_utility.h"
#include "game/puzzle/base_handler.h"
#include "game/puzzle/comparers.h"
#include "game/puzzle/tweening_element.h"

/// Makes an item with a collider follow the finger, and fly onto its target or back. What that
/// means for the game is up to its handler.
class DragAndDropComponent : public Component, public ColliderHandler {
 public:
  void Describe(Fields& fields) override;

  void OnColliderPressed() override;
  void OnColliderHeld() override;
  void OnColliderReleased() override;

  BaseHandler& GetBaseHandler() const { return *handler; }
  void SetTarget(Ref<Object> place) { target = std::move(place); }
  Ref<Object> GetTarget() const { return target; }
  const TweeningElement* GetFirstElement() const {
    return Elements.empty() ? nullptr : &Elements[0];
  }
  bool IsGoingBack() const { return isGoingBack; }
  Vec2 GetSizeDelta() const { return scale; }
  void SetNewStartPosition() { startPosition = rect->WorldPosition(); }
  void SetNewStartPosition(Vec3 position) { startPosition = position; }

  /// Decides on the flight after a release, and starts it.
  void Move();
  /// Each gives the handler's answer.
  Task<bool> MoveToTarget();
  Task<bool> MoveToStart();
  Task<bool> SilentMoveToStart();

  bool CheckOverStart();
  void CheckOverTarget() { CheckOverTarget(errorSize); }
  void CheckOverTargetRelease() { CheckOverTarget(doubleError); }

  /// The waiting pulse may play now.
  bool canBlinks = false;
  bool clicksBlocked = false;

 protected:
  void OnEnable() override;

 private:
  void CheckOverTarget(float error);
  Vec3 FingerPoint() const;
  /// False when the item is gone.
  Task<bool> FlyBack(CancellationToken token);

  Ref<BaseHandler> HandlerTemplate;
  Ref<Object> target;
  /// Flies to the target as soon as it is held near it.
  bool autopilot = false;
  /// Pulses change the rect's size and not the scale.
  bool rectScaling = true;
  Curve curve;
  /// Played to END while the item is held.
  std::vector<TweeningElement> Elements;
  bool hasAnimForBadInteraction = false;
  float smoothTime = 0.035f;
  float autopilotSpeed = 7;
  /// Also takes the target's rotation and scale.
  bool setUpObjectAsTarget = false;
  /// Drops are tested by distance, and not by tags.
  bool screenRatioError = true;
  TagComponent::Tag tag = TagComponent::Tag::left;

  Ref<BaseHandler> handler;
  Ref<Object> rect;
  Ref<Camera> cam;
  Vec3 startPosition{0};  ///< In the world, like the two below.
  Vec3 mOffset{0};
  Vec3 velocity{0};
  Vec2 scale{1};  ///< At rest: its size when `rectScaling`.
  float mZCoordinate = 0;
  float errorSize = 0;  ///< The snap radius, in world units.
  float doubleError = 0;
  bool draggableObjectOverTarget = false;
  bool hasMouseDownMoment = false;
  bool isGoingBack = false;
  std::unique_ptr<IComparer> comparer = std::make_unique<DistanceComparer>();
  AnimationUtility animationUtility{this};
  CancellationSource tokenSource;  ///< Renewed by a press, which so ends a return.
};

/// For building a draggable item.
class CircleColliderHelper : public Component {
 public:
  /// Fits its rect and its collider to the item's look at rest.
  void Help();
  void SetAnchors(float p = 0.5f);
};

/// Puts an image at native size on its parent, anchored and pivoted at (0.5, p).
void AnchorImageAt(Object& child, float p);
