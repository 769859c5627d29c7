#include "autoplay/monkey.h"

#include <algorithm>
#include <cmath>

namespace autoplay {
namespace {

/// How much of its time it may have spent by the end of each scene. What one leaves, the next gets.
const std::map<std::string, double, std::less<>> kShareUpTo{{kIntro, 0.02},    {kMenu, 0.15},
                                                            {kDressUp, 0.34},  {kPuzzles, 0.53},
                                                            {kMiniGame, 0.78}, {kDance, 0.92}};

constexpr double kSecondsForEachDeparture = 100;
/// With no hint for this long after there were some, the activity or its round is over.
constexpr double kCelebrationSeconds = 0.8;

}  // namespace

void Monkey::Allow(double seconds) {
  allowed_ = seconds;
  spent_ = 0;
  for (const std::string_view scene : kActivities) {
    departuresLeft_[std::string(scene)] = std::ceil(seconds / kSecondsForEachDeparture - 0.25);
  }
}

double Monkey::SecondsForScene() const {
  const auto share = kShareUpTo.find(tablet_.visit.scene);
  return (share == kShareUpTo.end() ? 0 : share->second) * allowed_ - spent_;
}

Monkey::Moment Monkey::PresentMoment() {
  if (std::exchange(visit_, tablet_.VisitCount()) != tablet_.VisitCount()) {
    leavesAt_ = static_cast<Moment>(dice_.Below(static_cast<int>(Moment::kCount)));
    arrived_ = false;
    lastHint_.reset();
  }
  if (Fading()) return arrived_ ? Moment::Departing : Moment::Arriving;
  arrived_ = true;
  if (!Hints().empty()) {
    lastHint_ = tablet_.Now();
    return HintsPaused() || !AimAt(Hints().front()) ? Moment::Waiting : Moment::Playing;
  }
  const bool over = lastHint_ && tablet_.Now() - *lastHint_ > kCelebrationSeconds;
  return over ? Moment::Celebrating : Moment::Waiting;
}

bool Monkey::LeaveNow(Moment moment) {
  const auto left = departuresLeft_.find(tablet_.visit.scene);
  if (left == departuresLeft_.end() || left->second <= 0 || moment != leavesAt_) return false;
  const bool brief = moment == Moment::Arriving || moment == Moment::Departing;
  if (!dice_.Chance(brief ? 0.35 : moment == Moment::Playing ? 0.08 : 0.04)) return false;
  --left->second;
  return true;
}

bool Monkey::Interrupt() {
  if (SecondsLeft() <= 0) return false;
  const Moment moment = PresentMoment();
  if (LeaveNow(moment)) {
    // Often with a piece in its hand.
    const auto hints = Hints();
    if (const auto aim = hints.empty() ? std::nullopt : AimAt(hints.front());
        aim && dice_.Chance(0.6)) {
      hand_.Press(*aim);
      tablet_.Step();
      if (hints.front().IsTap()) hand_.Release();
    }
    tablet_.journal.Note("the monkey leaves");
    tablet_.input.Push({engine::InputEvent::Kind::BackKey});
    Romp(dice_.Between(0.3, 2), true);
    return true;
  }
  const double chance = moment == Moment::Playing ? 0.15 : Fading() ? 0.15 : 0.03;
  if (SecondsForScene() <= 0 || !dice_.Chance(chance)) return false;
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
  for (const double end = tablet_.Now() + seconds; tablet_.Now() < end && !tablet_.HasQuit();) {
    const double before = tablet_.Now();
    DoSomething();
    tablet_.Wait(dice_.Between(0, 0.2));
    spent_ += tablet_.Now() - before;
    tablet_.visit.monkeySeconds += tablet_.Now() - std::max(before, tablet_.visit.began);
  }
  for (int finger = 0; finger < Hand::kFingers; ++finger) hand_.Release(finger);
  tablet_.Step();
  tablet_.journal.Note("the monkey ends");
}

void Monkey::DoSomething() {
  const int roll = dice_.Below(100);
  if (roll < 40) return hand_.Tap(Somewhere());
  if (roll < 48) return Hammer();
  if (roll < 55) return TapTwoAtOnce();
  if (roll < 83) return Drag();
  if (roll < 90) return Palm();
  Disturb();
}

void Monkey::Hammer() {
  const Vec2 point = Somewhere();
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
  if (dice_.Chance(0.3)) return;
  for (int finger = 0; finger < Hand::kFingers; ++finger) hand_.Release(finger);
}

void Monkey::Disturb() {
  const int roll = dice_.Below(4);
  if (roll == 0) return hand_.Background(dice_.Between(0, 1));
  if (roll == 1 && !KeepsIn()) return hand_.Back();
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
    if (!KeepsIn() || !LeadsOut(*point)) return *point;
  }
}

}  // namespace autoplay
