#pragma once

#include "game/minigame/mini_game_logic.h"
#include "game/minigame/placing_handlers.h"
#include "game/puzzle/animation_utility.h"

/// Runs a drag game pair by pair. A pair is a set of pieces and the set of their places; the next
/// one comes when every piece is placed.
class MiniGamePairController : public Component {
 public:
  /// Its children are the slots. Each holds its piece as its first child.
  struct DragablePart {
    void Describe(Fields& fields) { fields("parent", parent)("children", children); }

    Ref<Object> parent;
    std::vector<Ref<Object>> children;
  };
  /// Its children are the places.
  using StaticPart = DragablePart;

  struct GamePair {
    void Describe(Fields& fields);

    /// Its first child is the draggable side, its second the static one. A scene need give no more.
    Ref<Object> parent;
    int elementsCount = 0;
    DragablePart dragablePart;
    StaticPart staticPart;
  };

  struct ShuffleParam {
    void Describe(Fields& fields);

    bool useShuffle = false;
    bool useCrop = false;
    int elementsAfterCrop = 0;
  };

  /// Must keep at least one pair.
  struct Group {
    void Describe(Fields& fields) {
      fields("shuffleParams", shuffleParams)("gamePairs", gamePairs);
    }

    ShuffleParam shuffleParams;
    std::vector<GamePair> gamePairs;
  };

  void Describe(Fields& fields) override { fields("groups", groups); }
  void Init(Object& parentForHolders, Object& parentForDragables, Callback onComplete);
  /// Counts a placed piece.
  Task<> Next();

  /// Not raised for the first pair.
  static inline StaticEvent<> OnTakeNewPair;

 protected:
  void OnPlaced() override;

  /// The pair is complete, and still there.
  virtual Task<> NextActionAsync() = 0;
  /// A new pair is in place, with its pieces parked.
  virtual Task<> TakeNewGamePairActionAsync() = 0;

 private:
  static void SetChildToGamePair(GamePair& pair);
  void ApplyParameters();
  Task<> TakeNewGamePair();
  const GamePair& CurrentPair() const { return groups.at(curGroup).gamePairs.at(curPair); }

  std::vector<Group> groups;
  Ref<Object> _parentForHolders;
  Ref<Object> _parentForDragables;
  int curGroup = 0;
  int curPair = 0;
  int curElem = 0;  ///< Pieces of the current pair that are placed.
  Callback _onComplete;
  bool inInteraction = false;  ///< Drops are not counted meanwhile.
  AnimationUtility animationUtility{this};
};

/// The step that a pair game is played in.
class PairMiniGame : public MiniGameLogicElement {
 public:
  void Describe(Fields& fields) override;

 protected:
  /// Starts the pairs, the last of which ends the level.
  Task<> PlayPairs(std::string logLine);

 private:
  Ref<Object> objectsHolder;
  Ref<Object> holesHolder;
  Ref<MiniGamePairController> pair;
};

/// A piece of a pair game. It is among the hints from when its pair comes until it is placed.
class PairPieceActivator : public Component, public IGameElementActivator {
 public:
  void Describe(Fields& fields) override { fields("target", target)("onPlaced", onPlaced); }

 protected:
  void OnEnable() override;
  /// Ends the piece's dragging and puts it under `target`. The hints are left paused.
  void Place(Object& handler);

 private:
  Ref<Object> target;
  HintPair hintTarget;
  SceneEvent onPlaced;  ///< For the scene's sparks and sounds.
};
