#pragma once

#include <array>

#include "autoplay/sight.h"

/// What the test player reads from the game's own components.
namespace autoplay {

inline constexpr std::array<std::string_view, 4> kActivities{kDressUp, kPuzzles, kMiniGame, kDance};
bool IsActivity(std::string_view scene);

/// A tap when its two ends are the same.
struct Hint {
  Ref<Object> from;
  Ref<Object> to;

  bool IsTap() const { return from == to; }
  bool operator==(const Hint&) const = default;
};

/// Those whose objects are alive, the hand's next one first.
std::vector<Hint> Hints();
bool HintsPaused();
/// Where the hand would press, give or take a fingertip. None when no press there reaches the
/// hinted thing.
std::optional<Vec2> AimAt(const Hint& hint);

/// In the menu's order.
std::vector<std::string> PackNames();
std::string CurrentPack();

bool GateShown();
/// A tap there leaves the activity.
bool LeadsOut(Vec2 point);
/// What keeps touches from the scene; empty when nothing does.
std::string InputLock();

}  // namespace autoplay
