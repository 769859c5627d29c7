/*
 * Checks when the rating service asks the phone for its review flow, which depends on the score
 * gathered and on the time since the last prompt. Each step sets the clock, raises the score and
 * enters a scene with a caller, then looks whether phone.reviewsShown has grown.
 */
#include "game/core/rate_us.h"

#include <climits>

#include "engine/services/preferences.h"
#include "engine/services/services.h"
#include "support/app_test.h"

namespace {

using TesselUtils::RateUs;

class RateUsPrompt : public support::AppTest {
 protected:
  static constexpr std::int64_t kNow = 1'800'000'000;
  static constexpr std::int64_t kThreeDays = 259'200;

  RateUsPrompt() {
    EnterScene("  - {name: Service, components: {RateUs: {}}}");
    Frames();
  }

  /// Whether the store shows its review flow after that much more play.
  bool PromptsAfter(int score, std::int64_t unixSeconds) {
    const int before = phone.reviewsShown;
    clock.SetUnixSeconds(unixSeconds);
    (*RateUs::instance)->IncreamentScore(score);
    EnterScene("  - {name: Caller, components: {RateUsCaller: {}}}");
    Frames(2);
    return phone.reviewsShown > before;
  }
};

TEST_F(RateUsPrompt, ComesAfterTwoVisitsThenAfterFifteenAndNeverWithinThreeDays) {
  EXPECT_FALSE(PromptsAfter(1, kNow));
  EXPECT_TRUE(PromptsAfter(1, kNow));
  // The score starts anew after a prompt: 2 + 14 would otherwise be enough.
  EXPECT_FALSE(PromptsAfter(14, kNow + kThreeDays));
  // The fifteenth point is there, but one second of the three days is missing. The next line adds
  // no point, only that second.
  EXPECT_FALSE(PromptsAfter(1, kNow + kThreeDays - 1));
  EXPECT_TRUE(PromptsAfter(0, kNow + kThreeDays));
  EXPECT_TRUE(PromptsAfter(15, kNow)) << "a clock set back counts too";
}

TEST_F(RateUsPrompt, AScoreAtTheEndOfItsRangeDoesNotTurnOver) {
  // One more would overflow to a negative score, which is below every threshold.
  ThePreferences().SetInt(RateUs::RateUsDialoguePreferencesKey_Score, INT_MAX);
  EXPECT_TRUE(PromptsAfter(1, kNow));
}

TEST_F(RateUsPrompt, TakesADamagedTimeForNoPromptYet) {
  // Read only up to its x, the third text would be a prompt at this very moment and would block
  // the next one. The last is too large for 64 bits.
  for (const char* damaged : {"soon", "", "1800000000x", "99999999999999999999"}) {
    ThePreferences().SetText(RateUs::RateUsDialoguePreferencesKey_LastShownTime, damaged);
    EXPECT_TRUE(PromptsAfter(15, kNow)) << damaged;
  }
}

}  // namespace
