/*
 * Animates the stage's lamps and falling star, and counts a visit. Each lamp has an endless
 * coroutine, and all of them share one token that disabling cancels. The star's loop replays its
 * animation after a pause.
 */
#include "game/activities/dance/stage.h"

#include "game/core/rate_us.h"

LUMO_COMPONENT(DanceLampController);
LUMO_COMPONENT(FallingStarBackground);
LUMO_COMPONENT(ScoreIncrementer);

void DanceLampController::OnEnable() {
  tokenSource = {};
  for (int lampId = 0; lampId < std::ssize(lamps); ++lampId)
    Spawn(Routine(lampId, tokenSource.Token()));
}

Task<> DanceLampController::Routine(int lampId, CancellationToken token) {
  while (true) {
    // Drawn anew each round, so the lamps drift out of step.
    co_await Milliseconds(RandomInt(1500, 2000), token);
    TweenColor(*lamps[lampId], RandomItem(colors), 0.5f);
    RandomItem(tweenings.at(lampId).tweenings).DoEnd();
  }
}

void FallingStarBackground::Describe(Fields& fields) {
  fields("starSkeleton", starSkeleton)("idle", idle, AnimationOf(starSkeleton));
  fields("additionalDelay", additionalDelay, kChildsWatch);
}

Task<> FallingStarBackground::SetBackgroundStarLoppedAnimation() {
  while (true) {
    // Played without looping to leave a gap: an animation of 2 seconds with a delay of 3 restarts
    // every 5.
    const float seconds = starSkeleton->Play(0, idle, false)->Duration() + additionalDelay;
    Log(ToText(seconds) + " : additional durtation");
    co_await Seconds(seconds);
  }
}

void ScoreIncrementer::OnEnable() {
  if (const auto& rateUs = *TesselUtils::RateUs::instance) rateUs->IncreamentScore(1);
}
