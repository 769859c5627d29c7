#pragma once

#include "engine/skeleton/animator.h"
#include "engine/ui/image.h"
#include "game/minigame/pair_game.h"

/// The child puts the shapes that tumble out of the saucer back into their sockets.
class AlienMiniGame : public PairMiniGame {
 public:
  void Init() override { Spawn(PlayPairs("Init AlienMiniGame")); }
};

/// Opens the hatch for each pair, and closes it afterwards.
class AlienGamePairController : public MiniGamePairController {
 public:
  void Describe(Fields& fields) override;

 protected:
  Task<> NextActionAsync() override {
    return MoveDoor(delayBeforeNext, "CloseDoor", delayAfterNext);
  }
  Task<> TakeNewGamePairActionAsync() override {
    return MoveDoor(delayBefore, "OpenDoor", delayAfter);
  }

 private:
  Task<> MoveDoor(int before, std::string trigger, int after);

  Ref<Animator> animator;
  // Milliseconds, around the opening and around the closing.
  int delayBefore = 500;
  int delayAfter = 500;
  int delayBeforeNext = 500;
  int delayAfterNext = 500;
};

class AlienHandler : public HandlerWithActivator {};

/// A placed shape pops, and shrinks away into its socket. Its handler must be its only child.
class AlienGameElementActivator : public PairPieceActivator {
 public:
  void Describe(Fields& fields) override;
  void Activate() override;

 private:
  void Vanish();

  float duration = 0;  ///< Seconds, of the shrinking.
  Ref<Image> targetGraphic;
};
