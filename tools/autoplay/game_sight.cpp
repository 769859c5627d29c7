/*
 * Answers the test player's questions from the live state of the game's components, keeping
 * nothing between calls. Hints give pairs of objects, and aiming turns a pair into a point where a
 * press truly lands.
 */
#include "autoplay/game_sight.h"

#include <algorithm>

#include "engine/ui/pointer.h"
#include "game/core/parental_gate.h"
#include "game/flow/pack_buttons.h"
#include "game/flow/pack_routine.h"
#include "game/puzzle/hint.h"

namespace autoplay {
namespace {

/// As a share of the screen's height.
constexpr float kFingertip = 0.025f;

// There must be a controller when this is called; it is looked up anew each time.
const PackGameRoutineController& PackRoutine() { return **PackGameRoutineController::Component; }

}  // namespace

bool IsActivity(std::string_view scene) { return std::ranges::count(kActivities, scene) > 0; }

std::vector<Hint> Hints() {
  std::vector<Hint> hints;
  for (const auto& [from, to] : *HintTarget::targetsTuple) {
    // Both ends are alive at this moment only, which is why AimAt tests them again.
    if (from && to) hints.push_back({from, to});
  }
  return hints;
}

bool HintsPaused() { return *HintTarget::waitValue; }

// Tries the object's own place first, then a fingertip away along each axis: 25 pixels on a screen
// 1000 high. The far end must be on the screen too, or a drag could not finish.
std::optional<Vec2> AimAt(const Hint& hint) {
  if (!hint.from || !hint.to || !OnScreen(PlaceOf(*hint.to))) return std::nullopt;
  const Vec2 place = PlaceOf(*hint.from);
  if (!OnScreen(place) || !hint.from->ActiveInHierarchy()) return std::nullopt;
  // The hand may point at a part of a button, or at the holder of one.
  const Object* listener = ListenerOf(*hint.from);
  for (const Vec2 side : {Vec2(0, 0), Vec2(0, 1), Vec2(0, -1), Vec2(1, 0), Vec2(-1, 0)}) {
    const Vec2 point = place + side * kFingertip * ScreenPixels().y;
    if (Reaches(point, listener ? *listener : *hint.from)) return point;
  }
  return std::nullopt;
}

std::vector<std::string> PackNames() { return PackRoutine().packNames; }

std::string CurrentPack() { return PackRoutine().packNames.at(PackRoutine().GetCurrentIndex()); }

bool GateShown() {
  const auto* gate = TesselUtils::ParentalGate::_instance->Get();
  // No gate at all counts as not shown.
  return gate && gate->IsShown();
}

// A touch can land on a child of the button, so the handlers are sought among its parents as well.
bool LeadsOut(Vec2 point) {
  const Object* touched = TouchedAt(point);
  return touched &&
         (touched->FindInParents<ButtonToMenuHandler>() ||
          touched->FindInParents<ButtonToNextInMenu>() || touched->FindInParents<ButtonRestart>());
}

std::string InputLock() {
  // The fade is named first when both keep touches out.
  if (Fading()) return "the fade layer still covers the scene";
  if (!EventSystem::AnyEnabled()) return "the event system is switched off";
  return "";
}

}  // namespace autoplay
