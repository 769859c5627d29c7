#pragma once

#include "game/minigame/acted_tap_action.h"
#include "game/minigame/skeletal_controllers.h"

class PrincessAnimationController : public SkeletalAnimationControllerParent {
 public:
  /// Plays `name` once, and then `idleName` in a loop on track 0.
  std::shared_ptr<TrackEntry> SetAnimation(const std::string& name, int trackIndex,
                                           const std::string& idleName);
};

/// Something the princess uses to get ready. The game waits for her animation to complete, so that
/// belongs on a track where nothing else plays.
class PrincessTapAction : public ActedTapAction<PrincessAnimationController> {
 public:
  void Describe(Fields& fields) override;

 protected:
  void TapAction(Callback callback) override;

 private:
  Asset<AudioClip> additionalClip;
  bool isWater = false;  ///< The object has a tappable skeleton of its own, which runs the water.
};

class PrincessMiniGame : public PoppingCloudGame<PrincessTapAction> {
 public:
  void LoadCloud() override;
};
