/*
 * Answers what can be seen and touched in the running scene, reading the engine's world directly
 * and keeping no state, so an answer holds for the current frame. Points are in screen pixels
 * counted from the bottom, and PointText turns them round for people. AimAt tries points within an
 * object's touch areas and asks Reaches whether a press there would arrive at that object rather
 * than at something in front of it.
 */
#include "autoplay/sight.h"

#include <algorithm>
#include <cmath>
#include <ostream>

#include "engine/base/frame.h"
#include "engine/scene/camera.h"
#include "engine/scene/world.h"
#include "engine/ui/collider.h"
#include "engine/ui/pointer.h"
#include "engine/ui/view.h"

namespace autoplay {

using namespace engine;

namespace {

const Graphic* FadeLayer() {
  for (const auto& root : TheWorld().Roots()) {
    if (root->name == "[Scene Transition Controller]") return root->Child("Image").Find<Graphic>();
  }
  return nullptr;
}

template <class Handler>
bool Handles(const Object& object) {
  return std::ranges::any_of(object.Components(), [](const auto& component) {
    return component->Running() && dynamic_cast<const Handler*>(component.get());
  });
}

template <class Handler>
Object* NearestWith(Object* from) {
  while (from && !Handles<Handler>(*from)) from = from->Parent();
  return from;
}

Object* DraggableAt(Vec2 point) {
  const Vec2 world = ScreenToWorld(point);
  std::vector<Collider*> colliders = CollidersAt(world);
  std::erase_if(colliders, [](auto* each) { return !Handles<ColliderHandler>(each->object()); });
  if (colliders.empty()) return nullptr;
  // Where several colliders overlap, the one whose centre is nearest to the point gets the touch.
  const auto distance = [world](auto* each) { return glm::distance(each->WorldCentre(), world); };
  return &std::ranges::min(colliders, {}, distance)->object();
}

/// Where the object and its parts take touches, in the world.
std::vector<Rect> TouchRects(const Object& object) {
  std::vector<Rect> rects;
  for (const Collider* collider : object.FindAllInChildren<Collider>()) {
    // The square around a round collider. Its corners lie outside the circle, so a point from it
    // still has to pass Reaches.
    const Vec2 reach(collider->WorldRadius());
    rects.push_back({collider->WorldCentre() - reach, collider->WorldCentre() + reach});
  }
  for (const Graphic* graphic : object.FindAllInChildren<Graphic>()) {
    if (!graphic->takesTouches) continue;
    const Object& part = graphic->object();
    rects.push_back(part.WorldMatrix().Bounds(graphic->HitRect(part.LocalRect())));
  }
  return rects;
}

bool Listens(const Object& object) {
  return Handles<PressHandler>(object) || Handles<ClickHandler>(object) ||
         Handles<ColliderHandler>(object);
}

bool IsNamed(const Object& object, std::string_view path) {
  const auto slash = path.rfind('/');
  if (object.name != path.substr(slash + 1)) return false;
  if (slash == path.npos) return true;
  // The rest of the path may match any ancestor, not just the parent: "Popup/Close" finds a Close
  // that lies in a Panel inside the Popup.
  for (const Object* above = object.Parent(); above; above = above->Parent()) {
    if (IsNamed(*above, path.substr(0, slash))) return true;
  }
  return false;
}

void CollectActive(Object& object, std::vector<Object*>& all) {
  // An inactive object cuts off its whole subtree. The others are listed with parents before their
  // children, which gives PrintScene its order.
  if (!object.ActiveInHierarchy()) return;
  all.push_back(&object);
  for (int i = 0; i < object.ChildCount(); ++i) CollectActive(object.Child(i), all);
}

std::vector<Object*> ActiveObjects() {
  std::vector<Object*> all;
  for (const auto& root : TheWorld().Roots()) CollectActive(*root, all);
  return all;
}

}  // namespace

bool Fading() {
  const Graphic* layer = FadeLayer();
  // A layer that is already transparent still counts while it takes touches, as it would swallow a
  // tap.
  return layer && (layer->takesTouches || layer->color.a > 0);
}

bool FadedOut() {
  const Graphic* layer = FadeLayer();
  return layer && layer->color.a >= 1;
}

Vec2 PlaceOf(const Object& object) { return WorldToScreen(object.WorldPosition()); }

bool OnScreen(Vec2 point) { return Rect{Vec2(0), ScreenPixels() - 1.f}.Contains(point); }

const Object* TouchedAt(Vec2 point) { return HitTest(point).object; }

const Object* ListenerOf(const Object& object) {
  const Object* listener = &object;
  while (listener && !Listens(*listener)) listener = listener->Parent();
  return listener;
}

bool Reaches(Vec2 point, const Object& object) {
  if (!OnScreen(point)) return false;
  // Three kinds of object get a press in different ways. One with a collider handler must be the
  // nearest there, with nothing modal at the point. One that takes clicks must be the first such
  // object going up from what was hit, so a button inside it keeps its own clicks. For the rest,
  // the hit must lie within the object.
  if (Handles<ColliderHandler>(object)) {
    return DraggableAt(point) == &object && !HitTest(point).modal;
  }
  Object* hit = HitTest(point).object;
  if (Handles<ClickHandler>(object)) return NearestWith<ClickHandler>(hit) == &object;
  return hit && hit->IsWithin(object);
}

std::optional<Vec2> AimAt(const Object& object) {
  if (!object.ActiveInHierarchy()) return std::nullopt;
  const std::vector<Rect> rects = TouchRects(object);
  // The middle comes first, since a button shrinks away from a finger on its rim.
  for (const float across : {0.5f, 0.25f, 0.75f}) {
    for (const float up : {0.5f, 0.25f, 0.75f}) {
      // The innermost loop, so the middles of all parts are tried before any point off the middle.
      // An empty result means that none of the nine points of each part gets through.
      for (const Rect& rect : rects) {
        const Vec2 point = WorldToScreen(rect.min + rect.Size() * Vec2(across, up));
        if (Reaches(point, object)) return point;
      }
    }
  }
  return std::nullopt;
}

bool TakesTouches(const Object& object) { return !TouchRects(object).empty(); }

std::vector<Object*> Touchables() {
  std::vector<Object*> all = ActiveObjects();
  std::erase_if(all, [](const Object* each) { return !Listens(*each); });
  return all;
}

std::vector<Object*> ObjectsNamed(const std::string& path) {
  std::vector<Object*> all = ActiveObjects();
  std::erase_if(all, [&](const Object* each) { return !IsNamed(*each, path); });
  return all;
}

void PrintScene(std::ostream& out) {
  for (const Object* object : ActiveObjects()) {
    for (const Object* above = object->Parent(); above; above = above->Parent()) out << "  ";
    out << object->name << " at " << PointText(PlaceOf(*object));
    for (const auto& component : object->Components()) out << ' ' << ComponentName(*component);
    out << '\n';
  }
}

// Counts from the top left, in the form that a script's points have, so printed places can be used
// there: at 720 high, 640,540 is written as 640,180.
std::string PointText(Vec2 point) {
  return std::to_string(std::lround(point.x)) + ',' +
         std::to_string(std::lround(ScreenPixels().y - point.y));
}

}  // namespace autoplay
