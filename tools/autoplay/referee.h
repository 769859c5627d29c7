#pragma once

#include "autoplay/tablet.h"

namespace autoplay {

/// Prints a line for each scene played, and ends a run that takes a way no child should be led.
class Referee : public Watcher {
 public:
  explicit Referee(Tablet& tablet) : tablet_(tablet) {}

  void OnFrame() override;
  void OnLeave(const Visit& visit) override;

  /// Nobody but the player touches the app, so each activity must lead to the next.
  bool expectsMainRoad = false;

 private:
  void CheckWayInto(const Visit& visit) const;

  Tablet& tablet_;
  Visit last_;
  int checkedVisit_ = 0;
  std::size_t opened_ = 0;  ///< Links and other apps.
  bool gateSeen_ = false;   ///< Since the menu was last entered.
};

}  // namespace autoplay
