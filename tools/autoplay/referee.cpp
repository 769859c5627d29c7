/*
 * Watches which scene follows which, and throws a Failure when a change of scene or something
 * opened outside the app breaks the rules. OnLeave keeps the visit just ended, and the next
 * OnFrame that sees a new visit count compares the new scene with it, so OnLeave has to come
 * first.
 */
#include "autoplay/referee.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "autoplay/game_sight.h"

namespace autoplay {
namespace {

// The menu leads to the first activity, an activity to its neighbour, and the last one or any
// other scene to the menu.
std::string_view SceneAfter(std::string_view scene) {
  if (scene == kMenu) return kActivities.front();
  const auto* found = std::ranges::find(kActivities, scene);
  return found == kActivities.end() || scene == kActivities.back() ? kMenu : found[1];
}

bool BehindGate(std::string_view scene) {
  return scene != kIntro && scene != kMenu && !IsActivity(scene);
}

}  // namespace

void Referee::OnFrame() {
  if (std::exchange(checkedVisit_, tablet_.VisitCount()) != tablet_.VisitCount()) {
    CheckWayInto(tablet_.visit);
    if (tablet_.visit.scene == kMenu) gateSeen_ = false;
  }
  // Kept once seen, as the gate may be gone again by the time the scene behind it appears.
  gateSeen_ = gateSeen_ || GateShown();

  const desktop::PhoneModel& phone = tablet_.machine.phone;
  const std::size_t opened = phone.openedUrls.size() + phone.startedIntents.size();
  if (std::exchange(opened_, opened) != opened && !BehindGate(tablet_.visit.scene)) {
    throw Failure("something outside the app was opened from before the gate");
  }
}

void Referee::CheckWayInto(const Visit& visit) const {
  const std::string& scene = visit.scene;
  if (scene == kIntro || scene == SceneAfter(last_.scene)) return;
  const bool restarted = last_.scene == kDance && scene == kDressUp;
  const bool passedGate = BehindGate(scene) && gateSeen_;
  if (expectsMainRoad || !(scene == kMenu || restarted || passedGate)) {
    throw Failure(last_.scene + " has led to " + scene);
  }
}

void Referee::OnLeave(const Visit& visit) {
  last_ = visit;
  std::printf("%-22s %6.1f s  %3zu moves  %2d deliberate mistake%s", visit.Title().c_str(),
              tablet_.Now() - visit.began, visit.moves.size(), visit.mistakes,
              visit.mistakes == 1 ? " " : "s");
  if (visit.monkeySeconds > 0) std::printf("  %5.1f s of monkey", visit.monkeySeconds);
  std::puts("");
  std::fflush(stdout);
}

}  // namespace autoplay
