#pragma once

#include <array>

#include "game/activities/dress_up/wear.h"
#include "game/minigame/character_controllers.h"
#include "game/puzzle/drag_and_drop.h"

/// Offers six garments, three at a time, and ends the dress-up when all are on.
class ClothingCloset : public Component {
 public:
  struct ClosetSlot {
    void Describe(Fields& fields) { fields("slotType", slotType)("wearTemplate", wearTemplate); }

    WearSlotType slotType = WearSlotType::BodyUp;
    Ref<Object> wearTemplate;
  };

  void Describe(Fields& fields) override;
  void FillCloset() { Spawn(Fill()); }
  void CheckCloset() { Spawn(Check()); }
  void ChangeScene() { Spawn(Leave()); }

  static inline StaticEvent<> WearAttached;
  /// A garment is on, and the closet is not empty yet.
  static inline StaticEvent<> WearAttachedAnimation;
  static inline StaticEvent<> ThreeWearsAttached;
  static inline StaticEvent<> AllWearsAttached;

 protected:
  void OnCreate() override { audioPlayer = &GameUtility::GetAudioPlayer(); }
  void OnEnable() override;
  void OnStart() override { Spawn(Open()); }
  void OnDisable() override;

 private:
  static constexpr int kPlaces = 3;

  Task<> Open();
  Task<> Fill();
  void Offer(const ClosetSlot& garment, int place);
  Task<> Check();
  Task<> Leave();

  std::vector<ClosetSlot> closet;
  std::vector<Ref<Object>> closetSlotsTransform;
  int timeBetweenFillings = 0;  ///< Milliseconds.
  int timeBetweenThings = 0;    ///< Likewise; shorter than a garment's drag and flight.
  Asset<AudioClip> creatingClip;
  float AppearingDuration = 0.5f;
  int TimeBeetwinBlinks = 5000;
  float BlinksDuration = 0.3f;

  std::array<Ref<Object>, kPlaces> nowInCloset;
  int index = 0;
  bool secondFilling = false;
  bool foundEmpty = false;  ///< Since the last garment came in.
  GameUtility::IAudioPlayer* audioPlayer = nullptr;
  std::vector<Ref<DragAndDropComponent>> dragAndDropComponents;
  AnimationUtility animationUtility{this};
  CancellationSource tokenSource;
};

/// Two settings of the closet, and no behaviour.
class ClosetUI : public Component {
 public:
  void Describe(Fields& fields) override { fields("xPosition", xPosition)("yPosition", yPosition); }

  float xPosition = 0;
  float yPosition = 0;
};

/// A character that cheers more with every garment.
template <class Controller>
class DressUpReactions : public Controller {
 protected:
  void OnEnable() override {
    this->Listen(ClothingCloset::WearAttachedAnimation, this, [this] { this->Right(); });
    this->Listen(ClothingCloset::ThreeWearsAttached, this, [this] { this->Fun(); });
    this->Listen(ClothingCloset::AllWearsAttached, this, [this] { this->BigFun(); });
  }
};

class CharacterAnimationControllerDressUp
    : public DressUpReactions<CharacterAnimationControllerParent> {};
class FairyAnimationControllerDressUp : public DressUpReactions<FairyAnimationControllerParent> {};
