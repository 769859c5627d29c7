/*
 * Decides when to ask the store for its review flow. Enabling a RateUsCaller compares the score
 * with a threshold, and ShowRateUsPopup adds a pause of three days between prompts. Score, flag
 * and time live in the preferences, so they outlast a run of the app.
 */
#include "game/core/rate_us.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>

#include "engine/ports/phone.h"
#include "engine/services/preferences.h"
#include "engine/services/services.h"

namespace TesselUtils {

LUMO_COMPONENT(RateUs);
LUMO_COMPONENT(RateUsCaller);

namespace {

constexpr int kFirstScore = 2;
constexpr int kRepeatedScore = 15;
constexpr double kSecondsBetweenPrompts = 3 * 24 * 60 * 60;

/// Unix seconds. What is not a number counts as no prompt yet, which is 0.
std::int64_t LastPromptTime() {
  const std::string text =
      ThePreferences().GetText(RateUs::RateUsDialoguePreferencesKey_LastShownTime);
  std::int64_t time = 0;
  const char* end = text.data() + text.size();
  // The number has to fill the whole text: "12ab" stops early and gives 0. Empty or overflowing
  // text leaves time at its initial 0.
  return std::from_chars(text.data(), end, time).ptr == end ? time : 0;
}

}  // namespace

void RateUs::OnStart() {
  if (*instance) return;
  instance = this;
  object().KeepAcrossScenes();
}

int RateUs::GetScore() const { return ThePreferences().GetInt(RateUsDialoguePreferencesKey_Score); }

void RateUs::SetScore(int score) {
  ThePreferences().SetInt(RateUsDialoguePreferencesKey_Score, score);
}

bool RateUs::GetRated() const {
  return ThePreferences().GetInt(RateUsDialoguePreferencesKey_Rated) == 1;
}

void RateUs::SetRated(bool rated) {
  ThePreferences().SetInt(RateUsDialoguePreferencesKey_Rated, rated ? 1 : 0);
}

void RateUs::IncreamentScore(int increment) {
  // The score comes from a file, so it can stand at the end of its range.
  SetScore(std::clamp<std::int64_t>(std::int64_t{GetScore()} + increment, INT_MIN, INT_MAX));
}

void RateUs::ShowIfNeeded(int firstScore, int repeatedScore) {
  if (GetScore() >= (GetRated() ? repeatedScore : firstScore)) ShowRateUsPopup();
}

void RateUs::ShowRateUsPopup() {
  const std::int64_t now = UnixMilliseconds() / 1000;
  const double elapsed = static_cast<double>(now) - static_cast<double>(LastPromptTime());
  // If the clock was set back by five days, elapsed is negative, and abs lets the prompt through
  // instead of holding it until the old time comes round. Returning here keeps the score, so a
  // later call can try again.
  if (std::abs(elapsed) < kSecondsBetweenPrompts) {
    Log("Short time Show Popup not shown");
    return;
  }
  // Recorded before the store replies, so the prompt counts even when no ticket comes.
  ThePreferences().SetText(RateUsDialoguePreferencesKey_LastShownTime, std::to_string(now));
  SetRated(true);
  SetScore(0);
  Log("Show Popup");
  RequestReview();
}

void RateUs::RequestReview() {
  Phone& phone = ThePhone();
  phone.RequestReview([&phone](std::optional<ReviewTicket> ticket) {
    if (ticket) phone.LaunchReview(*ticket);
  });
}

void RateUsCaller::OnEnable() {
  if (RateUs* rateUs = RateUs::instance->Get()) rateUs->ShowIfNeeded(kFirstScore, kRepeatedScore);
}

}  // namespace TesselUtils
