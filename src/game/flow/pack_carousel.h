#pragma once

#include "game/flow/menu_scrollview.h"

class Scroll;

struct PackAnimSettings {
  void Describe(Fields& fields) {
    fields("FirstDelay", FirstDelay, kChildsWait)("Delay", Delay, kChildsWait)("AudioClip",
                                                                               AudioClip);
  }

  int FirstDelay = 0;
  /// Milliseconds for which a tile's animator runs, and for which a new menu takes no touches.
  int Delay = 0;
  /// The sound of the exit.
  Asset<engine::AudioClip> AudioClip;
};

/// Plays the entry and the exit of the tile in the middle and of its two neighbours. Throughout,
/// `left` is the trigger for the right-hand tile and `right` the one for the left-hand tile.
class PackAnimatorUtility {
 public:
  void Init(Scroll& scroll, PackAnimSettings settings);

  /// Jumps to the current pack first.
  void StartAnimation(std::string center = "InC", std::string left = "InR",
                      std::string right = "InL");
  Task<> EndAnimation(std::string center = "OutC", std::string left = "OutR",
                      std::string right = "OutL");

 private:
  void Animation(std::string center, std::string left, std::string right);
  Task<> AnimationAsync(std::string center, std::string left, std::string right);
  static Task<> CallTrigger(Ref<Object> pack, std::string triggerName, int Delay);

  Scroll* scroll = nullptr;  ///< Its owner.
  PackAnimSettings settings;
};

/// The menu's carousel of packs.
class Scroll : public TesselUtils::CustomScrollView::MenuScrollview {
 public:
  /// Carries the pack's index.
  static inline StaticEvent<int> PackWithIdSelected;

  void Describe(Fields& fields) override;

  /// Jumps to a pack's tile; for an index out of range, to the nearer end.
  void SilentScrollToItem(int i);
  bool PackNotCentred(const Object* menuItem) const;
  /// The first child of the tile in the middle.
  Object& CurrentObject() const { return GetCurrentObjectInCenter().Child(0); }
  /// True for a second after a click.
  bool LevelChangeCalled() const { return levelChangeCalled; }

  /// The back key calls both, in this order.
  void ReturnToMenu();
  void OnClick_EscapeFromMenu();

  /// The tiles, in pack order.
  Items objects;
  PackAnimSettings packAnimSettings;

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnStart() override;
  void OnDestroy() override;

  void OnItemClicked(Object* menuItem) override;
  void OnItemPressed(Object*) override {}
  void OnItemReleased(Object*) override {}
  void OnInnerItemClicked(Object*) override {}
  void OnInnerItemPressed(Object*) override {}
  void OnInnerItemReleased(Object*) override {}

 private:
  /// What is wrong where a tile stands at another place than the pack that it names.
  std::string CheckPacks() const;
  Task<> HoldTouchesForEntry();
  Task<> TurnOnLevelChanger();
  Task<> LeaveForPack();

  PackAnimatorUtility packAnimatorUtility;
  bool levelChangeCalled = false;
};
