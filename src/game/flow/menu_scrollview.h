#pragma once

#include <deque>
#include <string>
#include <vector>

#include "engine/ui/pointer.h"

#include "game/core/engine.h"

namespace TesselUtils::SoundManager::Audio {
class AudioController;
}

namespace TesselUtils::CustomScrollView {

/// An endless row of items that is dragged, flung, and snaps one item into the middle. It sits on
/// a canvas, and tells its subclass what is done to the item in the middle.
class MenuScrollview : public Component,
                       public DragHandler,
                       public PressHandler,
                       public ReleaseHandler {
 public:
  enum class Orientation { Vertical, Horizontal };
  enum class ScrollEase { BackOut, SineOut };
  friend constexpr std::string_view EnumNames(Orientation) { return "Vertical Horizontal"; }
  friend constexpr std::string_view EnumNames(ScrollEase) { return "BackOut SineOut"; }
  using Items = std::vector<Ref<Object>>;

  void Describe(Fields& fields) override;

  /// Adopts the items and names them "1", "2" and so on. The gap is in canvas units.
  void CreateScrollView(const Items& listOfMenuItems, float spaceBtwObjects);
  void SetTouchEnabled(bool enabled) { touchEnabled = enabled; }

  /// The item that is in the middle, or on its way there.
  Object& GetCurrentObjectInCenter() const { return *nearestObjectInCenter; }
  /// These two go round the ends of the row.
  Object& GetNextObjectToCenter() const { return Neighbour(1); }
  Object& GetPreviousObjectToCenter() const { return Neighbour(-1); }
  /// None beyond the ends of the row.
  Object* GetObjectRelativeToCenter(int relativeIndex) const;

  /// Speeds are seconds for each item's distance from the row's origin.
  void ScrollToItem(Object* menuItemGO, bool withAnimation, float speedMove = 0.3f);
  void MoveToMenuItem(Object& menuItemTr, bool withAnimation = true, float moveSpeed = 0.3f);
  /// Snaps an item into the middle, with sound.
  void MoveToMenuItemOnTap(Object& menuItemTr);
  /// The item that was touched, if it stands in the middle. Any other can be fetched there.
  Object* OnTappedScrollView(Object* touchedObject, bool moveToAnother = false);

  Ease GetEase() const;
  static Vec3 GetScreenInWorldPoint(float x, float y);

  void OnPointerDragged(const PointerEvent& event) override;
  void OnPointerPressed(const PointerEvent& event) override;
  void OnPointerReleased(const PointerEvent& event) override;

  Orientation orientation = Orientation::Horizontal;
  ScrollEase scrollEase = ScrollEase::BackOut;

 protected:
  /// These get the item, or none when the finger has left it.
  virtual void OnItemClicked(Object* menuItem) = 0;
  virtual void OnItemPressed(Object* menuItem) = 0;
  virtual void OnItemReleased(Object* menuItem) = 0;
  /// These get whatever is under the finger.
  virtual void OnInnerItemClicked(Object* touched) = 0;
  virtual void OnInnerItemPressed(Object* touched) = 0;
  virtual void OnInnerItemReleased(Object* touched) = 0;

  void OnUpdate() override;

  bool touchEnabled = false;

 private:
  /// The index of x or y in a vector.
  int Axis() const { return orientation == Orientation::Horizontal ? 0 : 1; }
  Object& Neighbour(int step) const;
  /// Along the row, in canvas units.
  float PointerCoordinate(const PointerEvent& event) const;

  void SetupScoll(const Items& listOfMenuItems);
  void HandlePressLogic(const PointerEvent& event);
  void HandleMoveLogic(const PointerEvent& event);
  void MoveParalaxLayer(const PointerEvent& event);
  void HandleReleaseLogic(const PointerEvent& event);
  void GatherTouchMove(Vec2 delta3);
  /// Pixels a second.
  Vec2 CalculateTouchMoveVelocity() const;
  void WrapAround(int leftCount, int rightCount);

  Ref<Object> scrollRect;  ///< Carries the items, and moves.
  Ref<Object> scrollRectParent;
  std::vector<Vec2> allContentsPosition;
  std::vector<Vec2> allContentsAnchoredPosition;
  float distanceBtwContents = 0;
  Ref<Object> nearestObjectInCenter;
  Items scrollItems;
  std::vector<std::string> allMenuItemsName;
  std::deque<Vec2> _touchMoveDisplacements;  ///< Pixels.
  std::deque<float> _touchMoveTimeDeltas;    ///< Seconds.
  float spaceBtwObjects = 0;
  Vec2 prevPosition{0};
  Vec2 startTouchPos{0};
  Vec3 screenSizeInWrld{0};
  std::int64_t _touchMovePreviousTimestamp = 0;  ///< Unix milliseconds.
  float scrollingDelta = 0;                      ///< From the row's origin to the finger.
  float _touchTotalTimeThreshold = 0.5f;
  float maxPosition = 0;
  bool isMoving = false;
  bool _bePressed = false;
  bool touchReleased = true;  ///< False while the item in the middle is held.
  std::shared_ptr<SoundManager::Audio::AudioController> audioSourceManager;
  Asset<AudioClip> scrollShortAC;
  Asset<AudioClip> scrollLongAC;
};

/// Seven copies of a template, to try the carousel with.
class TestScroll : public MenuScrollview {
 public:
  void Describe(Fields& fields) override;

  Ref<Object> menuItemTemplate;

 protected:
  void OnStart() override;
  void OnItemClicked(Object* menuItem) override;
  void OnItemPressed(Object*) override {}
  void OnItemReleased(Object*) override {}
  void OnInnerItemClicked(Object* touched) override { OnItemClicked(touched); }
  void OnInnerItemPressed(Object*) override {}
  void OnInnerItemReleased(Object*) override {}
};

}  // namespace TesselUtils::CustomScrollView
