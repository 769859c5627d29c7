/*
 * Lays items out along one axis under a moving rect, and turns touches into drags, flings and
 * snaps that bring an item to the middle. CreateScrollView has to run before touches are enabled,
 * since the handlers use the objects it makes. A press stops the row, the first near drag event
 * anchors it to the finger, later ones move it, and the release snaps to the item nearest the
 * fling's end. The item chosen last is shared state: it decides whether a tap clicks or fetches.
 * In a horizontal row, each frame may also carry an item from one end to the other.
 */
#include "game/flow/menu_scrollview.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "game/core/audio_controller.h"
#include "game/core/screen_utils.h"
#include "game/core/sound_effect.h"

namespace TesselUtils::CustomScrollView {

using namespace SoundManager::Audio;

LUMO_COMPONENT(TestScroll);

namespace {

constexpr int kCanvasOrder = 100;
constexpr int kMiddleOrder = 2000;
constexpr int kOrderStep = 10;
// The release adds a sample of its own, so a fling is judged by at most three drag moves and the
// time since the last of them.
constexpr std::size_t kVelocitySamples = 4;
constexpr float kFlingSeconds = 0.5f;
constexpr float kSnapSeconds = 1;
/// A drag whose first event lies further from the press, in screen widths, is not taken up.
constexpr float kLongestDragStart = 0.2f;
/// A fling shorter than this share of half the screen's height counts as none.
constexpr float kDeadZone = 0.2f;

}  // namespace

void MenuScrollview::Describe(Fields& fields) {
  fields("orientation", orientation)("scrollEase", scrollEase);
}

void MenuScrollview::CreateScrollView(const Items& listOfMenuItems, float spaceBtwObjects) {
  audioSourceManager = AudioManager::ControllerOrNew();
  scrollShortAC = Load<AudioClip>("mm_scroll_short");
  scrollLongAC = Load<AudioClip>("mm_scroll_long");
  this->spaceBtwObjects = spaceBtwObjects;

  scrollRectParent = Object::Create("ScrollView_main", &object());
  scrollRectParent->anchorMin = Vec2(0);
  scrollRectParent->anchorMax = Vec2(1);
  scrollRectParent->Add<CanvasGroup>();
  // The clear image spans the whole parent, so that touches in the gaps between items are taken as
  // well.
  Image& surface = scrollRectParent->Add<Image>();
  surface.color = kClear;
  surface.takesTouches = true;
  scrollRect = Object::Create("ScrollView_rect", scrollRectParent.Get());

  Canvas& canvas = object().Get<Canvas>();
  canvas.sortingOrder = kCanvasOrder;
  canvas.SetScaling(Vec2(kCanvasHeight), orientation == Orientation::Horizontal ? 1 : 0);
  if (!listOfMenuItems.empty()) SetupScoll(listOfMenuItems);
}

void MenuScrollview::SetupScoll(const Items& listOfMenuItems) {
  // A row grows to the right and a column downwards. With items 300 wide and a gap of 100, the
  // places are 0, 400 and 800.
  const float direction = orientation == Orientation::Horizontal ? 1 : -1;
  Vec2 place(0);
  for (const Ref<Object>& item : listOfMenuItems) {
    // The order of the children is the order on the screen; Neighbour and WrapAround rely on that.
    item->SetParent(scrollRect.Get(), Object::Keep::Local);
    scrollItems.push_back(item);
    item->name = std::to_string(scrollItems.size());
    allMenuItemsName.push_back(item->name);

    item->anchoredPosition = Vec3(place, 0);
    allContentsAnchoredPosition.push_back(place / 2.0f);
    allContentsPosition.push_back(ScreenToWorld(place / 2.0f));
    place[Axis()] += direction * (item->Size()[Axis()] + spaceBtwObjects);

    // OnUpdate takes both components for granted, and the canvas needs its own sorting for the
    // orders set there to count.
    item->FindOrAdd<CanvasGroup>();
    Canvas& canvas = item->FindOrAdd<Canvas>();
    canvas.overrideSorting = true;
    canvas.sortingOrder = kCanvasOrder;
  }
  nearestObjectInCenter = scrollItems.front();
  distanceBtwContents = spaceBtwObjects + nearestObjectInCenter->Size().x;
}

Object& MenuScrollview::Neighbour(int step) const {
  if (nearestObjectInCenter->Parent() != scrollRect.Get()) return *nearestObjectInCenter;
  const int count = scrollRect->ChildCount();
  // Adding the count keeps the index from going negative: from item 0 of 7, a step of -1 gives (0
  // - 1 + 7) % 7 = 6. An item that has left the row is its own neighbour.
  return scrollRect->Child((nearestObjectInCenter->SiblingIndex() + step + count) % count);
}

Object* MenuScrollview::GetObjectRelativeToCenter(int relativeIndex) const {
  if (nearestObjectInCenter->Parent() != scrollRect.Get()) return nearestObjectInCenter.Get();
  const int index = nearestObjectInCenter->SiblingIndex() + relativeIndex;
  return index >= 0 && index < scrollRect->ChildCount() ? &scrollRect->Child(index) : nullptr;
}

Ease MenuScrollview::GetEase() const {
  return scrollEase == ScrollEase::SineOut ? Ease::OutSine : Ease::OutBack;
}

Vec3 MenuScrollview::GetScreenInWorldPoint(float x, float y) {
  return ScreenUtils::GetScreenInWorldPoint(x, y);
}

void MenuScrollview::ScrollToItem(Object* menuItemGO, bool withAnimation, float speedMove) {
  if (menuItemGO) MoveToMenuItem(*menuItemGO, withAnimation, speedMove);
}

void MenuScrollview::MoveToMenuItem(Object& menuItemTr, bool withAnimation, float moveSpeed) {
  constexpr float kColumnSpeed = 0.6f;
  // A snap still running would go on moving the rect away from the new target.
  KillTweens(*scrollRect);
  nearestObjectInCenter = menuItemTr;
  Vec3 target = scrollRect->anchoredPosition;
  // The rect moves against the item's place: an item at 800 stands in the middle when the rect is
  // at -800.
  target[Axis()] = -menuItemTr.anchoredPosition[Axis()];
  if (!withAnimation) {
    scrollRect->anchoredPosition = target;
    return;
  }
  // A column ignores moveSpeed. With items 400 apart, one at 800 takes 2 * 0.3 = 0.6 seconds in a
  // row at the default speed, and 2 * 0.6 = 1.2 in a column.
  const float speed = orientation == Orientation::Horizontal ? moveSpeed : kColumnSpeed;
  const float seconds = std::abs(target[Axis()] / distanceBtwContents) * speed;
  TweenAnchoredPosition(*scrollRect, target, seconds).SetEase(GetEase());
}

void MenuScrollview::MoveToMenuItemOnTap(Object& menuItemTr) {
  Vec3 move(0);
  // The middle of the screen is the world's origin, so moving the row by the item's negated
  // position centres it, wherever the row stands now.
  move[Axis()] = -menuItemTr.WorldPosition()[Axis()];
  const bool isNear = std::abs(move[Axis()]) < ScreenUtils::ScreenSize()[Axis()];
  SoundEffect::PlaySound(*audioSourceManager, isNear ? scrollShortAC : scrollLongAC, 1, false);
  KillTweens(*scrollRect);
  nearestObjectInCenter = menuItemTr;
  TweenWorldPositionBy(*scrollRect, move, kSnapSeconds).SetEase(GetEase());
}

Object* MenuScrollview::OnTappedScrollView(Object* touchedObject, bool moveToAnother) {
  Object* item = touchedObject;
  // The touch may have hit something nested in an item, so this climbs the parents until it meets
  // an item, or runs out and returns none.
  while (item && std::ranges::find(scrollItems, Ref<Object>(item)) == scrollItems.end()) {
    item = item->Parent();
  }
  if (!item) return nullptr;
  const float middleRadius = ScreenUtils::GetScreenInWorldPoint(0, 0.585f).y;
  // The chosen item may still be gliding in, so being chosen is not enough: it must also be close
  // to the middle to count as touched there.
  if (item == nearestObjectInCenter.Get() &&
      glm::length(Vec2(item->WorldPosition())) < middleRadius) {
    return item;
  }
  if (moveToAnother) MoveToMenuItemOnTap(*item);
  return nullptr;
}

void MenuScrollview::OnPointerPressed(const PointerEvent& event) {
  if (!touchEnabled) return;
  KillTweens(*scrollRect);
  startTouchPos = prevPosition = event.position;
  if (Object* item = OnTappedScrollView(event.over.Get())) {
    touchReleased = false;
    OnInnerItemPressed(event.over.Get());
    OnItemPressed(item);
  }
}

void MenuScrollview::OnPointerDragged(const PointerEvent& event) {
  if (!touchEnabled) return;
  if (isMoving) {
    // The second drag event shows that this is no tap, so the held item is let go once, and the
    // release will not click it.
    if (!touchReleased) {
      OnInnerItemReleased(event.over.Get());
      OnItemReleased(OnTappedScrollView(event.over.Get()));
      touchReleased = true;
    }
    if (_bePressed) HandleMoveLogic(event);
  } else if (glm::distance(event.position, startTouchPos) < kLongestDragStart * ScreenPixels().x) {
    HandlePressLogic(event);
  }
  prevPosition = event.position;
}

void MenuScrollview::OnPointerReleased(const PointerEvent& event) {
  if (!touchEnabled) return;
  Object* touched = event.over.Get();
  if (isMoving) {
    HandleReleaseLogic(event);
  } else if (touchReleased) {
    // The press did not land on the middle item, so the tap fetches the touched one instead of
    // clicking it.
    OnTappedScrollView(touched, true);
  } else {
    Object* item = OnTappedScrollView(touched);
    OnItemReleased(item);
    OnInnerItemReleased(touched);
    OnItemClicked(item);
    OnInnerItemClicked(touched);
  }
  // Also after a drag of a single event, or the next tap on a neighbour would count as a click.
  touchReleased = true;
}

float MenuScrollview::PointerCoordinate(const PointerEvent& event) const {
  // Dividing by the parent's scale turns world units into canvas units: 2 at a scale of 0.01 is
  // 200.
  return ScreenToWorld(event.position)[Axis()] / scrollRectParent->WorldScale()[Axis()];
}

void MenuScrollview::HandlePressLogic(const PointerEvent& event) {
  _bePressed = isMoving = true;
  _touchMovePreviousTimestamp = UnixMilliseconds();
  _touchMoveDisplacements.clear();
  _touchMoveTimeDeltas.clear();
  // Keeps the row from jumping to the finger. With the finger at 150 and the row at -400 this is
  // 550; a finger moved to 100 then puts the row at 100 - 550 = -450.
  scrollingDelta = PointerCoordinate(event) - scrollRect->anchoredPosition[Axis()];
}

void MenuScrollview::HandleMoveLogic(const PointerEvent& event) {
  MoveParalaxLayer(event);
  GatherTouchMove(event.position - prevPosition);
}

void MenuScrollview::MoveParalaxLayer(const PointerEvent& event) {
  scrollRect->anchoredPosition = Vec3(0);
  scrollRect->anchoredPosition[Axis()] = PointerCoordinate(event) - scrollingDelta;
}

void MenuScrollview::GatherTouchMove(Vec2 delta3) {
  const std::int64_t now = UnixMilliseconds();
  const std::int64_t elapsed = now - std::exchange(_touchMovePreviousTimestamp, now);
  _touchMoveDisplacements.push_back(delta3);
  _touchMoveTimeDeltas.push_back(static_cast<float>(elapsed) / 1000);
  if (_touchMoveDisplacements.size() > kVelocitySamples) {
    _touchMoveDisplacements.pop_front();
    _touchMoveTimeDeltas.pop_front();
  }
}

Vec2 MenuScrollview::CalculateTouchMoveVelocity() const {
  const float seconds = std::reduce(_touchMoveTimeDeltas.begin(), _touchMoveTimeDeltas.end());
  // No time passed would mean a division by zero, and half a second or more means that the finger
  // rested, so neither flings. Otherwise 80 pixels in 0.064 seconds give 1250 a second.
  if (seconds == 0 || seconds >= _touchTotalTimeThreshold) return Vec2(0);
  return std::reduce(_touchMoveDisplacements.begin(), _touchMoveDisplacements.end(), Vec2(0)) /
         seconds;
}

void MenuScrollview::HandleReleaseLogic(const PointerEvent&) {
  // Counts the time since the last move, so that a finger held still before lifting slows the
  // fling or cancels it.
  GatherTouchMove(Vec2(0));
  isMoving = _bePressed = false;
  // An empty row has no nearest item, and std::ranges::min must not be given an empty range.
  if (scrollRect->ChildCount() == 0) return;

  maxPosition = 3 * distanceBtwContents;
  const float fling = std::min(maxPosition, kFlingSeconds * CalculateTouchMoveVelocity()[Axis()]);
  // Measured from the middle of the screen, the world's origin, so the converted point is itself
  // the distance carried. A row carried by 3 brings the item now at -3 to the middle, hence the
  // negated target.
  const float carried = ScreenToWorld(ScreenPixels() / 2.0f + fling)[Axis()];
  screenSizeInWrld = GetScreenInWorldPoint(1, 1);
  const float target = std::abs(carried) < kDeadZone * screenSizeInWrld.y ? 0 : -carried;
  const auto distance = [&](Object* item) {
    return std::abs(item->WorldPosition()[Axis()] - target);
  };
  MoveToMenuItemOnTap(*std::ranges::min(scrollRect->Children(), {}, distance));
}

void MenuScrollview::OnUpdate() {
  if (orientation != Orientation::Horizontal || scrollItems.size() < 2) return;
  int leftCount = 0;
  int rightCount = 0;
  for (Object* item : scrollRect->Children()) {
    // Children run from left to right, so orders rise towards the middle and fall after it: three
    // on the left get 2010, 2020 and 2030, those on the right 1990, 1980 and so on.
    const int steps = item->WorldPosition().x < 0 ? ++leftCount : -++rightCount;
    item->Get<Canvas>().sortingOrder = kMiddleOrder + kOrderStep * steps;
  }
  WrapAround(leftCount, rightCount);
  const float leftmost = GetScreenInWorldPoint(0, -1).y;
  const float rightmost = GetScreenInWorldPoint(0, 2).y;
  for (Object* item : scrollRect->Children()) {
    const float x = item->WorldPosition().x;
    item->Get<CanvasGroup>().alpha = x > leftmost && x < rightmost ? 1 : 0;
  }
}

/// Moves at most one item from one end of the row to the other.
void MenuScrollview::WrapAround(int leftCount, int rightCount) {
  // An item at exactly 0 counts as right, so seven items rest at 3 left and 4 right. Without the
  // second case an odd row would shift an item every frame. At 2 and 5 the last item goes to the
  // front.
  if (rightCount == leftCount || rightCount == leftCount + 1) return;
  const int lastIndex = scrollRect->ChildCount() - 1;
  const bool toLeft = rightCount > leftCount;
  Object& moved = scrollRect->Child(toLeft ? lastIndex : 0);
  const Object& end = scrollRect->Child(toLeft ? 0 : lastIndex);
  const float step = end.Size().x + spaceBtwObjects;
  moved.anchoredPosition = end.anchoredPosition + Vec3(toLeft ? -step : step, 0, 0);
  // Keeps the child order equal to the order on the screen after the move. The rect itself is
  // untouched, so a running snap goes on.
  moved.SetSiblingIndex(toLeft ? 0 : lastIndex);
}

void TestScroll::Describe(Fields& fields) {
  MenuScrollview::Describe(fields);
  fields("menuItemTemplate", menuItemTemplate);
}

void TestScroll::OnStart() {
  Items items(7);
  for (Ref<Object>& item : items) item = Instantiate(*menuItemTemplate);
  CreateScrollView(items, 100);
  // Touches are ignored until this call, which therefore follows the building of the row.
  SetTouchEnabled(true);
}

// Inner clicks are forwarded here too, so one click on the middle item logs the item and then the
// object under the finger.
void TestScroll::OnItemClicked(Object* menuItem) {
  if (menuItem) Log("menu item: " + menuItem->name);
}

}  // namespace TesselUtils::CustomScrollView
