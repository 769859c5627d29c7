/*
 * Carries an item through press, hold, release and flight. A press records the grab and tells the
 * handler, holding moves the item, and a release decides through Move between the target and the
 * start. The flights are coroutines that report to the handler. clicksBlocked and
 * hasMouseDownMoment decide which touches count, and tokenSource lets a new press end a flight
 * back.
 */
#include "game/puzzle/drag_and_drop.h"

#include "engine/ui/image.h"
#include "game/puzzle/move_utility.h"

LUMO_COMPONENT(DragAndDropComponent);
LUMO_COMPONENT(CircleColliderHelper);

namespace {

// On a screen 1000 pixels high the snap radius is 80 pixels, converted to world units in OnEnable.
constexpr float kSnapShareOfScreenHeight = 0.08f;

// Turns a flight into a task without a result, for Move, which has no use for the answer.
Task<> IgnoringAnswer(Task<bool> flight) { co_await flight; }

}  // namespace

void DragAndDropComponent::Describe(Fields& fields) {
  fields("HandlerTemplate", HandlerTemplate)("target", target)("autopilot", autopilot);
  fields("rectScaling", rectScaling)("canBlinks", canBlinks)("clicksBlocked", clicksBlocked);
  fields("curve", curve)("Elements", Elements)("hasAnimForBadInteraction",
                                               hasAnimForBadInteraction);
  fields("smoothTime", smoothTime, kChildsWatch)("autopilotSpeed", autopilotSpeed);
  fields("setUpObjectAsTarget", setUpObjectAsTarget)("screenRatioError", screenRatioError)("tag",
                                                                                           tag);
}

void DragAndDropComponent::OnEnable() {
  // Set first, because the scale and the start position below are read through it.
  rect = object();
  scale = rectScaling ? rect->sizeDelta : Vec2(1);
  cam = Camera::Main();
  handler = Instantiate(*HandlerTemplate, &object());
  errorSize =
      CameraExtension::PixelSizeToUnitSize(*cam, ScreenPixels().y * kSnapShareOfScreenHeight);
  // Replaces the distance test that the member starts with.
  if (!screenRatioError) comparer = std::make_unique<TagsComparer>(tag);
  doubleError = 2 * errorSize;
  for (const TweeningElement& element : Elements) element.DoStart();
  SetNewStartPosition();
}

Vec3 DragAndDropComponent::FingerPoint() const {
  // Without a touch the screen origin is used. The depth comes from mZCoordinate, which a press
  // must set before it calls this.
  return {cam->ScreenToWorldPoint(ThePointer().Touch().value_or(Vec2(0))), mZCoordinate};
}

void DragAndDropComponent::OnColliderPressed() {
  isGoingBack = false;
  if (clicksBlocked) return;
  // Holding and releasing count only after a press that got this far. A press made while clicks
  // were blocked does not become a drag when the block is lifted.
  hasMouseDownMoment = true;
  // Ends a flight back that is still under way, so that it does not pull against the finger.
  tokenSource.Renew();
  canBlinks = false;
  for (const TweeningElement& element : Elements) element.DoEnd();
  using enum AnimationUtility::Pulse;
  animationUtility.Blink(rectScaling ? Element : Transform, *rect, scale, 0.1f, 1.05f);
  mZCoordinate = rect->WorldPosition().z;
  // The item keeps its distance from the finger and does not jump to centre on it.
  mOffset = rect->WorldPosition() - FingerPoint();
  handler->OnStartDrag(object());
}

void DragAndDropComponent::OnColliderHeld() {
  if (clicksBlocked || !hasMouseDownMoment || draggableObjectOverTarget) return;
  rect->SetWorldPosition(SmoothTowards(rect->WorldPosition(), FingerPoint() + mOffset, velocity,
                                       smoothTime, FrameTime()));
  if (!autopilot) return;
  CheckOverTarget();
  // Autopilot lets go while the finger is still down. The real release that follows is ignored, as
  // hasMouseDownMoment is false by then.
  if (draggableObjectOverTarget) OnColliderReleased();
}

void DragAndDropComponent::OnColliderReleased() {
  if (clicksBlocked || !hasMouseDownMoment) return;
  // Move lifts this block for a return. On the way to the target it stays.
  clicksBlocked = true;
  hasMouseDownMoment = false;
  // Without autopilot the target is tested only here, at twice the snap radius, and before the
  // handler hears of the end.
  if (!autopilot) CheckOverTargetRelease();
  handler->OnEndDrag(object());
  // Autopilot has so far tested only the single radius, so a release gets a second try at the
  // double one.
  if (autopilot && !draggableObjectOverTarget) {
    isGoingBack = true;
    CheckOverTargetRelease();
  }
  Move();
}

void DragAndDropComponent::CheckOverTarget(float error) {
  // Without a target the flag keeps its value.
  if (!target) return;
  draggableObjectOverTarget =
      comparer->CompareContinuous(target->WorldPosition(), rect->WorldPosition(), error);
}

bool DragAndDropComponent::CheckOverStart() {
  return comparer->Compare(startPosition, rect->WorldPosition(), doubleError);
}

void DragAndDropComponent::Move() {
  if (draggableObjectOverTarget) {
    Spawn(IgnoringAnswer(MoveToTarget()));
    return;
  }
  // An item on its way back may be caught again.
  clicksBlocked = false;
  Spawn(IgnoringAnswer(CheckOverStart() ? SilentMoveToStart() : MoveToStart()));
}

Task<bool> DragAndDropComponent::MoveToTarget() {
  // Comes before the flight here, but after it in FlyBack.
  handler->OnLateEndDrag(object());
  if (setUpObjectAsTarget) {
    TweenWorldRotation(*rect, WrapDegrees(target->WorldRotation()), 0.3f);
    TweenScale(*rect, target->scale, 0.3f);
  }
  // The empty token means that a press cannot interrupt this flight.
  const bool arrived =
      co_await MoveUtility::Move(rect, rect->WorldPosition(), target->WorldPosition(),
                                 CancellationToken(), autopilotSpeed, curve);
  // Interaction is asked only if the item arrived; a flight that failed gives false.
  co_return arrived && handler->Interaction(*rect, *target);
}

Task<bool> DragAndDropComponent::MoveToStart() {
  // Taken before any wait: a press during the shake renews the source, and a token fetched later
  // would belong to the new drag.
  const CancellationToken token = tokenSource.Token();
  for (const TweeningElement& element : Elements) element.DoStart();
  // The handler answers before the shake and the flight, whereas a silent return asks it after
  // landing.
  const bool answer = handler->BadInteraction(*rect);
  if (hasAnimForBadInteraction) {
    animationUtility.WrongAnswer(TypeOfWrongAnswer::Rotate, object(), 10, 0.3f, 1);
    // One cycle of this shake lasts 0.6 seconds, so the flight begins halfway through it.
    co_await Milliseconds(300, token);
  }
  const bool back = co_await FlyBack(token);
  co_return back ? answer : false;
}

Task<bool> DragAndDropComponent::SilentMoveToStart() {
  for (const TweeningElement& element : Elements) element.DoStart();
  const bool back = co_await FlyBack(tokenSource.Token());
  co_return back && handler->SilentBadInteraction(*rect);
}

Task<bool> DragAndDropComponent::FlyBack(CancellationToken token) {
  if (!rect) co_return false;
  // The start may move during the flight, and the item must not come to rest beside its place.
  const std::function<Vec3()> start = [this] { return startPosition; };
  // The result is not used: a flight ended by a press goes on to the late end of the drag too.
  // Only a vanished item stops here.
  co_await MoveUtility::Chase(rect, rect->WorldPosition(), start, autopilotSpeed, curve, token);
  if (!rect) co_return false;
  handler->OnLateEndDrag(*rect);
  canBlinks = true;
  co_return true;
}

void CircleColliderHelper::Help() {
  const TweeningElement* look = object().Get<DragAndDropComponent>().GetFirstElement();
  if (!look) return;
  // The look's starting scale times its size: 0.5 of 200 by 100 gives 100 by 50, and a radius of
  // 50.
  const Vec2 size = Vec2(look->scale.start) * look->target->sizeDelta;
  object().sizeDelta = size;
  object().Get<Collider>().radius = std::max(size.x, size.y) / 2;
  object().Get<Collider>().offset = Vec2(0);
}

void CircleColliderHelper::SetAnchors(float p) { AnchorImageAt(object().Child(0), p); }

void AnchorImageAt(Object& child, float p) {
  // Equal anchors make a single point, so the zero position below puts the pivot right on it.
  child.anchorMin = child.anchorMax = child.pivot = {0.5f, p};
  child.anchoredPosition = Vec3(0);
  child.Get<Image>().SetNativeSize();
}
