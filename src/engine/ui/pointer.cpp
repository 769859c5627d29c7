/*
 * Follows one finger at a time and turns its input into calls on handlers. A frame goes through
 * BeginFrame, then Take for its events, then EndFrame, which reports drags and the held collider.
 * What was hit on press is kept until Lift, which decides whether a click follows. The last
 * position outlives the lift until the next BeginFrame, since Now reads it.
 */
#include "engine/ui/pointer.h"

#include <algorithm>

#include "engine/scene/camera.h"
#include "engine/ui/collider.h"
#include "engine/ui/view.h"

namespace engine {

LUMO_COMPONENT(EventSystem);

namespace {

constexpr float kDragPixels = 10;

template <class Handler>
std::vector<Component*> HandlersOn(const Object* object) {
  std::vector<Component*> handlers;
  if (!object) return handlers;
  for (const auto& component : object->Components()) {
    if (component->Running() && dynamic_cast<Handler*>(component.get())) {
      handlers.push_back(component.get());
    }
  }
  return handlers;
}

// Climbs from the object through its parents to the first with a running handler. The result may
// be null, with which Send does nothing.
template <class Handler>
Object* Nearest(Object* from) {
  while (from && HandlersOn<Handler>(from).empty()) from = from->Parent();
  return from;
}

template <class Handler, class... Args>
void Send(const Object* object, void (Handler::*method)(const Args&...), const Args&... args) {
  for (Component* each : HandlersOn<Handler>(object)) {
    Guard(each, [&] { (dynamic_cast<Handler*>(each)->*method)(args...); });
  }
}

/// Of the colliders at a point that somebody listens to, the one whose middle is nearest.
Object* ColliderObjectAt(Vec2 point) {
  std::vector<Collider*> colliders = CollidersAt(point);
  std::erase_if(colliders, [](Collider* each) {
    return HandlersOn<ColliderHandler>(&each->object()).empty();
  });
  if (colliders.empty()) return nullptr;
  const auto distance = [point](Collider* each) {
    return glm::distance(each->WorldCentre(), point);
  };
  return &std::ranges::min(colliders, {}, distance)->object();
}

}  // namespace

bool EventSystem::AnyEnabled() {
  return std::ranges::any_of(FindAllInScene<EventSystem>(), &Component::Running);
}

void Pointer::BeginFrame() {
  backKey_ = false;
  if (!finger_) touch_.reset();
}

void Pointer::Take(const InputEvent& event) {
  using enum InputEvent::Kind;
  if (event.kind == BackKey) backKey_ = true;
  if (event.kind == Background && finger_) Lift(false);
  if (event.kind == Press) {
    // With multiTouch a new finger takes over and the old press ends without a click; otherwise a
    // second finger is ignored. The same finger pressing again also ends its old press first.
    if (finger_ && (multiTouch || finger_ == event.finger)) Lift(false);
    if (!finger_) PutDown(event);
  }
  if ((event.kind == Move || event.kind == Release) && finger_ == event.finger) {
    moved_ |= event.position != touch_;
    touch_ = event.position;
    if (event.kind == Release) Lift(true);
  }
}

void Pointer::EndFrame() {
  if (!finger_) return;
  Drag();
  Send(pressedCollider_.Get(), &ColliderHandler::OnColliderHeld);
}

PointerEvent Pointer::Now() const { return {*touch_, pressPosition_, HitTest(*touch_).object}; }

void Pointer::PutDown(const InputEvent& event) {
  finger_ = event.finger;
  touch_ = pressPosition_ = event.position;
  moved_ = dragging_ = false;
  // The finger is tracked all the same, but with pressed_ empty no drag or click follows.
  if (!EventSystem::AnyEnabled()) return;
  const Hit hit = HitTest(event.position);
  pressed_ = hit.object;
  if (!hit.modal) pressedCollider_ = ColliderObjectAt(ScreenToWorld(event.position));
  Send(Nearest<PressHandler>(hit.object), &PressHandler::OnPointerPressed, Now());
  Send(pressedCollider_.Get(), &ColliderHandler::OnColliderPressed);
}

void Pointer::Drag() {
  if (!std::exchange(moved_, false) || !pressed_ || !EventSystem::AnyEnabled()) return;
  // Stays set for the rest of the press: 6 pixels away is no drag, 12 is, and coming back to 3
  // still is.
  dragging_ |= glm::distance(*touch_, pressPosition_) >= kDragPixels;
  if (dragging_) Send(Nearest<DragHandler>(pressed_.Get()), &DragHandler::OnPointerDragged, Now());
}

void Pointer::Lift(bool mayClick) {
  // Reports the last moves while pressed_ is still set.
  Drag();
  finger_.reset();
  Object* pressed = std::exchange(pressed_, nullptr).Get();
  const PointerEvent event = Now();
  Object* dragged = dragging_ ? Nearest<DragHandler>(pressed) : nullptr;
  Object* clicked = Nearest<ClickHandler>(pressed);
  // A press and a release over different children of one button still click, as both climb to the
  // same handler. A drag rules the click out unless the same object takes both.
  mayClick = mayClick && clicked == Nearest<ClickHandler>(event.over.Get()) &&
             (!dragged || dragged == clicked) && EventSystem::AnyEnabled();

  // Sent even if the event systems were turned off during the press, so that a held Button springs
  // back.
  Send(Nearest<ReleaseHandler>(pressed), &ReleaseHandler::OnPointerReleased, event);
  if (mayClick) Send(clicked, &ClickHandler::OnPointerClicked, event);
  if (dragged) Send(Nearest<DragEndHandler>(pressed), &DragEndHandler::OnDragEnded, event);
  Send(std::exchange(pressedCollider_, nullptr).Get(), &ColliderHandler::OnColliderReleased);
}

}  // namespace engine
