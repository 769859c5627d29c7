#pragma once

#include <functional>
#include <set>

#include "autoplay/monkey.h"

namespace autoplay {

/// Plays as a child would who does what the hint hand shows. It knows no pack by name. Everything
/// here throws `Failure` when the game is stuck.
class Player : public Watcher {
 public:
  Player(Tablet& tablet, Hand& hand, Monkey& monkey, std::uint32_t seed)
      : tablet_(tablet), hand_(hand), monkey_(monkey), dice_(seed, 1) {}

  /// The pack to find in the menu from now on.
  void Choose(const std::string& pack);
  /// From wherever it is, through the whole of the chosen pack and back to the menu.
  void PlayPack();
  /// Until it is in that scene and the fade is clear.
  void PlayUntil(const std::string& scene);
  void PlayMoves(int count);
  /// Until the activity has asked for nothing for a while.
  void PlayLastMove();

  void OnLeave(const Visit& visit) override;

 private:
  void PlayWhile(const std::function<bool()>& condition);
  bool Settled(std::string_view scene) const;
  void Progress() { lastProgress_ = tablet_.Now(); }
  void CheckProgress();
  void Turn();
  void CountMove();

  void UseMenu();
  void ClosePopup();
  void Swipe(float direction);
  void CheckMenuAnswers();

  void FollowHint();
  void DragPiece(const Hint& hint, Vec2 aim);
  void MakeMistake(const Hint& hint, Vec2 aim);
  void Dance();
  template <class Button>
  void TapButton();
  /// Lets a little time pass, and remembers why, in case that never ends.
  void WaitFor(std::string what);

  Tablet& tablet_;
  Hand& hand_;
  Monkey& monkey_;
  Dice dice_;
  std::set<std::string> reached_;  ///< The chosen pack's activities that it has been through.
  int moves_ = 0;

  double lastProgress_ = 0;
  std::vector<Hint> hints_;             ///< At the last progress.
  std::optional<double> offeredSince_;  ///< The hinted thing has been within reach.
  std::string obstacle_;
  bool erred_ = false;  ///< Since its last move.
};

}  // namespace autoplay
