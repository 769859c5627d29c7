/*
 * Spends an allowance of simulated seconds on random taps, drags, back keys and trips to the
 * background. Interrupt may turn a call into one burst of Romp, which books the time it really
 * took both in spent_ and on the visit. Two budgets steer this: a running share of time up to each
 * scene, and a number of departures from each activity, made at a moment drawn for each visit.
 * Allow must come first, or both are zero. The dice are seeded, so adding or reordering a draw
 * changes the whole run.
 */
#include "autoplay/monkey.h"

#include <algorithm>
#include <cmath>

namespace autoplay {
namespace {

/// How much of its time it may have spent by the end of each scene. What one leaves, the next gets.
const std::map<std::string, double, std::less<>> kShareUpTo{{kIntro, 0.02},    {kMenu, 0.15},
                                                            {kDressUp, 0.34},  {kPuzzles, 0.53},
                                                            {kMiniGame, 0.78}, {kDance, 0.92}};
constexpr double kShareBehindGate = 0.1;

constexpr double kOverrunSeconds = 1.5;
constexpr double kSecondsForEachDeparture = 100;
/// With no hint for this long after there were some, the activity or its round is over.
constexpr double kCelebrationSeconds = 0.8;

}  // namespace

void Monkey::Allow(double seconds) {
  allowed_ = seconds;
  spent_ = 0;
  for (const std::string_view scene : kActivities) {
    // The quarter taken off before rounding up sets the steps: 25 seconds give no departure, 26
    // give one, 125 still one and 126 two.
    departuresLeft_[std::string(scene)] = std::ceil(seconds / kSecondsForEachDeparture - 0.25);
  }
}

double Monkey::SecondsForScene() const {
  const auto share = kShareUpTo.find(tablet_.visit.scene);
  // The shares are running totals, so all time spent so far is taken off: with 100 allowed and 20
  // spent, the puzzles have 53 - 20 = 33 left. The result is negative when the monkey is ahead of
  // its share.
  if (share != kShareUpTo.end()) return share->second * allowed_ - spent_;
  // A scene outside the table has a limit for each visit instead: of 100 seconds, 10 less what
  // this visit has had, and no more than is left in all.
  return std::min(kShareBehindGate * allowed_ - tablet_.visit.monkeySeconds, SecondsLeft());
}

Monkey::Moment Monkey::PresentMoment() {
  // The exchange stores the new visit and yields the old one. When they differ, what was known of
  // the last visit is dropped and a new moment for leaving is drawn.
  if (std::exchange(visit_, tablet_.VisitCount()) != tablet_.VisitCount()) {
    leavesAt_ = static_cast<Moment>(dice_.Below(static_cast<int>(Moment::kCount)));
    arrived_ = false;
    lastHint_.reset();
  }
  // A fade before the first clear look at the scene is the arrival, and one after it the
  // departure.
  if (Fading()) return arrived_ ? Moment::Departing : Moment::Arriving;
  arrived_ = true;
  if (!Hints().empty()) {
    lastHint_ = tablet_.Now();
    return HintsPaused() || !AimAt(Hints().front()) ? Moment::Waiting : Moment::Playing;
  }
  // lastHint_ is empty until this visit has shown a hint, so a scene that has offered nothing yet
  // counts as waiting.
  const bool over = lastHint_ && tablet_.Now() - *lastHint_ > kCelebrationSeconds;
  return over ? Moment::Celebrating : Moment::Waiting;
}

bool Monkey::WantsToLeave() {
  // Asked before the early returns, because it also updates what is remembered about the visit.
  const Moment moment = PresentMoment();
  const auto left = departuresLeft_.find(tablet_.visit.scene);
  if (left == departuresLeft_.end() || left->second <= 0) return false;
  // The dance asks for nothing and does not end.
  const bool endless = tablet_.visit.scene == kDance && leavesAt_ != Moment::Arriving;
  if (moment != (endless ? Moment::Waiting : leavesAt_)) return false;
  // Drawn again at each call while the moment lasts, so small chances add up: at 0.02, about 64 in
  // 100 would have left after 50 calls.
  return dice_.Chance(endless ? 0.02 : Fading() ? 0.5 : 0.15);
}

/// By the back key, often with a piece in its hand, or by a button.
void Monkey::Leave() {
  --departuresLeft_[tablet_.visit.scene];
  tablet_.journal.Note("the monkey leaves");
  std::vector<Vec2> ways;
  for (const Object* thing : Touchables()) {
    if (const auto aim = AimAt(*thing); aim && LeadsOut(*aim)) ways.push_back(*aim);
  }
  if (!ways.empty() && dice_.Chance(0.5)) return hand_.Tap(dice_.Pick(ways));

  const Hint hint = Hints().empty() ? Hint() : Hints().front();
  if (const auto aim = AimAt(hint)) {
    hand_.Press(*aim);
    hand_.Slide(PlaceOf(*hint.to), dice_.Between(0, 0.2));
    // Otherwise the finger is still down when the back key comes; Romp lifts it at its end.
    if (dice_.Chance(0.5)) hand_.Release();
  }
  hand_.Back();
}

bool Monkey::Interrupt() {
  if (SecondsLeft() <= 0) return false;
  if (WantsToLeave()) {
    Leave();
    Romp(dice_.Between(0.1, 1.5), true);
    return true;
  }
  const double chance = Fading() || PresentMoment() == Moment::Playing ? 0.15 : 0.03;
  if (SecondsForScene() <= 0 || !dice_.Chance(chance)) return false;
  // Takes part of what the scene has left: with 20 seconds, 0.2 plus between 0.6 and 6.
  Romp(0.2 + SecondsForScene() * dice_.Between(0.03, 0.3), false);
  return true;
}

bool Monkey::CatchUp() {
  const double seconds = SecondsForScene();
  if (seconds > 0) Romp(seconds, false);
  return seconds > 0;
}

void Monkey::Romp(double seconds, bool mayLeave) {
  tablet_.journal.Note("the monkey begins");
  mayLeave_ = mayLeave;
  const int visit = tablet_.VisitCount();
  for (double end = tablet_.Now() + seconds; tablet_.Now() < end && !tablet_.HasQuit();) {
    const double before = tablet_.Now();
    // The time was meant for the scene that it began in.
    if (!mayLeave && tablet_.VisitCount() != visit) end = std::min(end, before + kOverrunSeconds);
    WantsToLeave() ? Leave() : DoSomething();
    tablet_.Wait(dice_.Between(0, 0.2));
    spent_ += tablet_.Now() - before;
    // A turn that crosses into a new visit is charged to it only from its beginning: from 10 to
    // 12, with a visit begun at 11.5, spent_ gets 2 and the visit 0.5.
    tablet_.visit.monkeySeconds += tablet_.Now() - std::max(before, tablet_.visit.began);
  }
  for (int finger = 0; finger < Hand::kFingers; ++finger) hand_.Release(finger);
  tablet_.Step();
  tablet_.journal.Note("the monkey ends");
}

void Monkey::DoSomething() {
  if (GateShown() && dice_.Chance(0.08)) return PassGate();
  // Out of 100: 40 taps, 8 hammerings, 7 double taps, 28 drags, 7 palms and 10 disturbances.
  const int roll = dice_.Below(100);
  if (roll < 40) return hand_.Tap(Somewhere());
  if (roll < 48) return Hammer();
  if (roll < 55) return TapTwoAtOnce();
  if (roll < 83) return Drag();
  if (roll < 90) return Palm();
  Disturb();
}

/// Luck would seldom bring it to the grown-ups' scenes.
void Monkey::PassGate() {
  for (const char* name : {"Clear", "Clear", "Clear", "Key1", "Key9", "Key8", "Key5"}) {
    const auto keys = ObjectsNamed(std::string("ParentalGate/") + name);
    if (const auto aim = keys.empty() ? std::nullopt : AimAt(*keys.front())) hand_.Tap(*aim);
  }
}

void Monkey::Hammer() {
  const Vec2 point = Somewhere();
  // The point is tested again before each tap, since the tap before may have put a way out there.
  for (int taps = 2 + dice_.Below(5); taps > 0 && !(KeepsIn() && LeadsOut(point)); --taps) {
    hand_.Tap(point);
  }
}

void Monkey::TapTwoAtOnce() {
  for (int i = 0; i < 2; ++i) {
    hand_.Press(Somewhere());
    hand_.Release();
  }
}

void Monkey::Drag() {
  const auto hints = Hints();
  const Hint hint = hints.empty() ? Hint() : dice_.Pick(hints);
  const auto aim = dice_.Chance(0.4) ? AimAt(hint) : std::nullopt;
  hand_.Press(aim ? *aim : Somewhere());
  tablet_.Step();
  for (int legs = 1 + dice_.Below(2); legs > 0; --legs) {
    const Vec2 goal = aim && hint.to && dice_.Chance(0.4) ? PlaceOf(*hint.to) : dice_.Point();
    hand_.Slide(goal, dice_.Between(0, 0.3));
    if (dice_.Chance(0.15)) Disturb();
  }
  hand_.Release();
}

/// Fingers come down and go up in any order, and the last may stay.
void Monkey::Palm() {
  for (int changes = 3 + dice_.Below(4); changes > 0; --changes) {
    const int finger = dice_.Below(Hand::kFingers);
    if (!hand_.Position(finger)) {
      hand_.Press(Somewhere(), finger);
    } else if (dice_.Chance(0.4)) {
      hand_.Move(dice_.Point(), finger);
    } else {
      hand_.Release(finger);
    }
    if (dice_.Chance(0.5)) tablet_.Step();
  }
  // Fingers left down here stay down into the next turns, until something releases them or Romp
  // ends.
  if (dice_.Chance(0.3)) return;
  for (int finger = 0; finger < Hand::kFingers; ++finger) hand_.Release(finger);
}

void Monkey::Disturb() {
  const int roll = dice_.Below(4);
  if (roll == 0) return hand_.Background(dice_.Between(0, 1));
  if (roll == 1 && !KeepsIn()) return hand_.Back();
  // A finger of its own, as Drag may call this while it still holds something.
  hand_.Press(Somewhere(), 1);
  tablet_.Step();
  hand_.Release(1);
}

/// More often than not on something that answers.
Vec2 Monkey::Somewhere() {
  while (true) {
    std::optional<Vec2> point;
    if (const auto things = Touchables(); !things.empty() && dice_.Chance(0.65)) {
      point = AimAt(*dice_.Pick(things));
    }
    if (!point) point = dice_.Point();
    // Inside an activity that it may not leave, a point that leads out is thrown away and another
    // drawn; tapping it would be a departure that nothing had counted.
    if (!KeepsIn() || !LeadsOut(*point)) return *point;
  }
}

}  // namespace autoplay
