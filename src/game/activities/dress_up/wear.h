#pragma once

#include "engine/skeleton/ui_skeleton.h"
#include "game/core/game_utility.h"
#include "game/puzzle/announcing_handler.h"

enum class WearSlotType { BodyUp, BodyDown, Legs, Head, Accessory, Additional };
constexpr std::string_view EnumNames(WearSlotType) {
  return "BodyUp BodyDown Legs Head Accessory Additional";
}

/// The clothes of the character's skeleton: which show, and where a garment is dropped.
class WearAttachment : public Component {
 public:
  struct Wear {
    void Describe(Fields& fields) { fields("slot", slot)("attachment", attachment); }

    std::string slot;
    std::string attachment;  ///< Empty for the one that is named like its slot.
  };
  struct WearSlot {
    void Describe(Fields& fields);

    WearSlotType wearSlotType = WearSlotType::BodyUp;
    bool onWear = false;        ///< The new clothes, and not what is worn at the start.
    Ref<Object> slotTransform;  ///< The drop target; only for new clothes.
    std::vector<Wear> wears;
  };

  void Describe(Fields& fields) override;

  Ref<Object> GetSlotOfType(WearSlotType slotType) const;
  /// Shows a category's new or old clothes, and hides the others.
  void SetWear(WearSlotType slotType, bool onWear);
  void SetWear() { SetWear(_wearSlotType, _onWear); }
  /// Lets them blink until `CancelAnimation`, which leaves them unseen.
  void Animate(WearSlotType slotType, bool onWear);
  void Animate() { Animate(_wearSlotType, _onWear); }
  void AnimateHandler(WearSlotType slotType) { Animate(slotType, true); }
  void SetWearHandler(WearSlotType slotType) { SetWear(slotType, true); }
  void CancelAnimation() { _cancellationTokenSource.Cancel(); }
  /// They live as long as the skeleton.
  std::vector<Slot*> FindSlots(WearSlotType slotType, bool onWear) const;

  static inline Static<std::function<Ref<Object>(WearSlotType)>> GetSlotOfTypeAction;

 protected:
  void OnEnable() override;
  void OnStart() override { Init(); }
  void OnDisable() override { GetSlotOfTypeAction = nullptr; }

 private:
  void Init();
  Slot& SlotFor(const Wear& wear) const;
  Task<> Blink(std::vector<Slot*> slots, CancellationToken token);

  Ref<UiSkeleton> uiSkeleton;
  std::vector<WearSlot> wearSlots;
  Curve animationCurve;  ///< The alpha over five seconds of blinking.
  CancellationSource _cancellationTokenSource;
  WearSlotType _wearSlotType = WearSlotType::BodyUp;
  bool _onWear = false;
};

/// The drag handler of a garment.
class WearHandler : public AnnouncingHandler<WearSlotType> {
 public:
  void Describe(Fields& fields) override {
    fields("takeClothesClip", takeClothesClip)("wearClothesClip", wearClothesClip);
  }
  void OnStartDrag(Object& caller) override;
  bool Interaction(Object& caller, Object& callee) override;

  WearSlotType wearSlotType = WearSlotType::BodyUp;

 private:
  Asset<AudioClip> takeClothesClip;
  Asset<AudioClip> wearClothesClip;
};
