#pragma once

#include "game/minigame/cloud_game.h"

/// A thing that comes into one of a game's lanes.
class LaneTapAction : public StandardCloudTapAction {
 public:
  void SetHolderId(int id) { holderId = id; }

 protected:
  int holderId = 0;  ///< Its lane in the present offer.
};

/// A cloud game that offers a few of its things at a time, one in each lane.
template <std::derived_from<LaneTapAction> T>
class LaneGame : public MiniGameCloudTapLogicElement<T> {
 public:
  using Offer = std::vector<Ref<T>>;

  void Describe(Fields& fields) override {
    MiniGameCloudTapLogicElement<T>::Describe(fields);
    fields("tweenings", tweenings)("holder", holder);
  }

  /// Parks what the lanes held, and puts the offer in its place.
  void SetChildren(const Offer& actions) {
    for (int lane = 0; lane < LaneCount(); ++lane) {
      Object& slot = *Move(lane, kSlot).target;
      if (slot.ChildCount() > 0) slot.Child(0).SetParent(&*holder, Object::Keep::Local);
      Object& thing = actions.at(lane)->object();
      thing.SetParent(&slot, Object::Keep::Local);
      thing.SetLocalPosition(Vec3(0));
      thing.rotation = 0;
      thing.scale = Vec3(1);
      actions[lane]->SetHolderId(lane);
    }
  }

 protected:
  /// A lane's two moves. The slot holds the thing, and is in view at its end look; the trip takes
  /// a chosen thing to where it belongs.
  static constexpr int kSlot = 0;
  static constexpr int kTrip = 1;
  static constexpr int kNoLane = -1;
  static constexpr int kLaneDelay = 200;  ///< Milliseconds from one lane's move to the next's.

  int LaneCount() const { return static_cast<int>(tweenings.size()); }
  const TweeningElement& Move(int lane, int stage) const {
    return tweenings.at(lane).tweenings.at(stage);
  }
  void MoveLane(int lane, int stage, bool toStart) const {
    toStart ? Move(lane, stage).DoStart() : Move(lane, stage).DoEnd();
  }
  /// Plays the trip to its end look, and then puts the slot back out of view.
  void FinishTrip(int lane) {
    Move(lane, kTrip).DoEndTweens().position.OnComplete(this->Bind([this, lane] {
      Move(lane, kSlot).SetStart();
    }));
  }

  /// `count` things from index `first` on and two of the others, used or not, in any order.
  Offer OfferWith(int first, int count) const {
    Offer others = this->tapActions;
    Offer wanted;
    for (int i = 0; i < count; ++i) {
      wanted.push_back(others.at(first));
      others.erase(others.begin() + first);
    }
    const auto order =
        GameUtility::CreatingArrayWithShuffledIndices(static_cast<int>(others.size()));
    Offer offer{others[order.at(0)], others[order.at(1)]};
    offer.insert(offer.end(), wanted.begin(), wanted.end());
    GameUtility::ShuffleElementsInArray(offer);
    return offer;
  }

  std::vector<TweeningArray> tweenings;  ///< One for each lane.
  Ref<Object> holder;                    ///< Where the things wait that are not on offer.
};
