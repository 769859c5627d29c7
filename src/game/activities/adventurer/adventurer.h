#pragma once

#include "game/minigame/character_controllers.h"
#include "game/minigame/mini_game_logic.h"
#include "game/minigame/placing_handlers.h"
#include "game/puzzle/tweening_element.h"

/// Leaves a placed piece to the game, which listens for it.
class AdventurerHandler : public PlacingHandler<AdventurerHandler> {};

/// A piece of kit. It has no children of its own, so that its drag handler is the first.
class AdventurerGameElementActivator : public Component {
 public:
  void Describe(Fields& fields) override;
  /// Settles it on its place for good.
  void Activate();

 protected:
  void OnEnable() override { HintTarget::AddTargetTuple({object(), target}); }

 private:
  float duration = 0;     ///< Seconds.
  Vec3 rotationStart{0};  ///< It turns to this, then to the next. Of each, z counts.
  Vec3 rotationEnd{0};
  Vec3 endPosition{0};  ///< From its place, in world units.
  Ref<Object> target;
  SceneEvent onSettled;
};

/// Presents the pieces of kit one at a time, in random order.
class AdventurerMiniGame : public MiniGameLogicElement {
 public:
  void Describe(Fields& fields) override;
  void Init() override { Spawn(Begin()); }

 protected:
  void OnEnable() override;

 private:
  Task<> Begin();
  void Present();
  void OnPiecePlaced();
  Task<> PresentAfterPause();
  AdventurerGameElementActivator& Presented() const { return *templates[indexes.at(id)]; }

  TweeningElement circleAnim;   ///< The intro.
  TweeningElement objectsAnim;  ///< Brings each piece in.
  Ref<Object> holder;
  std::vector<Ref<AdventurerGameElementActivator>> templates;  ///< Inactive until presented.
  std::vector<int> indexes;
  int id = 0;  ///< Where in `indexes` the presented piece is.
  GameUtility::IAudioPlayer* audioPlayer = nullptr;
  Asset<AudioClip> CircleAudio;
  Asset<AudioClip> ObjectsAudio;
  bool inInteraction = false;  ///< From a right drop until the next piece.
};

class AdventurerCharacterAnimationController : public CharacterAnimationControllerParent {
 protected:
  void OnEnable() override;

 private:
  void RightOrFun() { RandomInt(0, 2) == 0 ? Right() : Fun(); }
};
