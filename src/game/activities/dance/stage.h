#pragma once

#include "engine/skeleton/ui_skeleton.h"
#include "engine/ui/image.h"
#include "game/puzzle/tweening_element.h"

/// Each lamp changes its colour and swings, at a pace of its own.
class DanceLampController : public Component {
 public:
  void Describe(Fields& fields) override {
    fields("colors", colors)("lamps", lamps)("tweenings", tweenings);
  }

 protected:
  void OnEnable() override;
  void OnDisable() override { tokenSource.Cancel(); }

 private:
  Task<> Routine(int lampId, CancellationToken token);

  std::vector<Color> colors;
  std::vector<Ref<Image>> lamps;
  std::vector<TweeningArray> tweenings;  ///< For each lamp, the moves it picks from.
  CancellationSource tokenSource;
};

class FallingStarBackground : public Component {
 public:
  void Describe(Fields& fields) override;

 protected:
  void OnStart() override { StartRoutine(SetBackgroundStarLoppedAnimation()); }

 private:
  Task<> SetBackgroundStarLoppedAnimation();

  Ref<UiSkeleton> starSkeleton;
  std::string idle;
  float additionalDelay = 0;  ///< Seconds between two stars.
};

/// Counts a visit towards the request for a store review.
class ScoreIncrementer : public Component {
 protected:
  void OnEnable() override;
};
