#pragma once

#include "game/minigame/character_controllers.h"
#include "game/minigame/pair_game.h"
#include "game/puzzle/tweening_element.h"

/// Opens the reef, and has the child bring sea creatures to their hollows.
class MermaidMiniGame : public PairMiniGame {
 public:
  void Describe(Fields& fields) override;
  void Init() override { Spawn(Play()); }

 private:
  Task<> Play();

  TweeningElement left;
  TweeningElement right;
  int delayTime = 0;  ///< Milliseconds between the two opening sounds.
  Asset<AudioClip> objectPutAudio;
};

/// Her pairs follow each other without a pause.
class MermaidGamePairController : public MiniGamePairController {
 protected:
  Task<> NextActionAsync() override { co_return; }
  Task<> TakeNewGamePairActionAsync() override { co_return; }
};

class MermaidHandler : public HandlerWithActivator {};

class MermaidGameElementActivator : public PairPieceActivator {
 public:
  void Activate() override;
};

class MermaidCharacterAnimationController : public RejoicingCharacter {
 public:
  void Describe(Fields& fields) override;
  void Swim() { SetAnimation(wait, true); }
  using RejoicingCharacter::Idle;

 protected:
  void OnEnable() override;
  void Joy() { Rejoice(); }
};
