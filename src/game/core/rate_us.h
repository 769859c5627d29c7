#pragma once

#include "game/core/engine.h"

namespace TesselUtils {

/// Counts play, and after enough of it asks the store for its review flow.
class RateUs : public Component {
 public:
  /// The first one that started.
  static inline Static<Ref<RateUs>> instance;

  static constexpr const char* RateUsDialoguePreferencesKey_Score = "RateUsDialogue_Score";
  static constexpr const char* RateUsDialoguePreferencesKey_Rated = "RateUsDialogue_Rated";
  static constexpr const char* RateUsDialoguePreferencesKey_LastShownTime =
      "RateUsDialoguePreferencesKey_LastShownTime";

  void IncreamentScore(int increment);
  /// Prompts at `firstScore` the first time, and at `repeatedScore` ever after.
  void ShowIfNeeded(int firstScore, int repeatedScore);
  /// Prompts, unless it did within three days of now.
  void ShowRateUsPopup();
  void RequestReview();

  int GetScore() const;
  void SetScore(int score);
  /// Whether a prompt was made. The store does not tell what came of it.
  bool GetRated() const;
  void SetRated(bool rated);

 protected:
  void OnStart() override;
};

/// Marks a moment at which a prompt would not disturb the child.
class RateUsCaller : public Component {
 protected:
  void OnEnable() override;
};

}  // namespace TesselUtils
