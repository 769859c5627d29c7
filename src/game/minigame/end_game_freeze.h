#pragma once

#include "engine/ui/button.h"
#include "game/core/engine.h"

/// Stands between buttons and what they tap, so that taps during the closing animations start
/// nothing new. Each operation takes the pressed button's own object.
class EndGameFreeze : public Component {
 public:
  void Describe(Fields& fields) override;

  void EndGameChecker(Object& pressed);
  void TapWithIdleGirl(Object& pressed) { TapCharacter(pressed); }
  void TapWithIdleBoy(Object& pressed) { TapCharacter(pressed); }
  void TurnOffButton(Button& girlButton) { girlButton.SetEnabled(false); }

  bool GameEnded() const { return gameEnded; }
  void SetGameEnded(bool ended) { gameEnded = ended; }

 protected:
  void OnStart() override { gameEnded = false; }

 private:
  /// After the end of the level it switches the button off instead.
  bool LetsThrough(Object& pressed);
  void TapCharacter(Object& pressed);

  bool gameEnded = false;
};
