#pragma once

#include <map>

#include "autoplay/dice.h"
#include "autoplay/game_sight.h"
#include "autoplay/hand.h"

namespace autoplay {

/// Does at random all that two small hands can. It takes the tablet from the player in bursts.
class Monkey {
 public:
  Monkey(Tablet& tablet, Hand& hand, std::uint32_t seed)
      : tablet_(tablet), hand_(hand), dice_(seed, 2) {}

  /// Gives it time to spread over one pack's way from the menu back to the menu.
  void Allow(double seconds);
  double SecondsLeft() const { return allowed_ - spent_; }
  bool HasPlayed() const { return spent_ > 0; }

  /// The player asks before each thing it does. True when the monkey took a turn.
  bool Interrupt();
  /// Uses up what it has for the way up to the end of this scene. False when that is nothing.
  bool CatchUp();
  /// Unless `mayLeave`, it leaves an activity only within its ration. No finger stays down.
  void Romp(double seconds, bool mayLeave);

 private:
  enum class Moment { Arriving, Playing, Waiting, Celebrating, Departing, kCount };

  Moment PresentMoment();
  double SecondsForScene() const;
  bool WantsToLeave();
  void Leave();

  void DoSomething();
  void PassGate();
  void Hammer();
  void TapTwoAtOnce();
  void Drag();
  void Palm();
  void Disturb();
  bool KeepsIn() const { return !mayLeave_ && IsActivity(tablet_.visit.scene); }
  Vec2 Somewhere();

  Tablet& tablet_;
  Hand& hand_;
  Dice dice_;
  double allowed_ = 0;
  double spent_ = 0;
  /// Each time it leaves, the player must play the way there again, so that is rationed.
  std::map<std::string, int, std::less<>> departuresLeft_;
  bool mayLeave_ = false;

  int visit_ = 0;  ///< The one that the fields below are about.
  Moment leavesAt_ = Moment::Arriving;
  bool arrived_ = false;
  std::optional<double> lastHint_;
};

}  // namespace autoplay
