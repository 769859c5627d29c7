#pragma once

#include "engine/ui/image.h"
#include "game/core/game_utility.h"
#include "game/puzzle/announcing_handler.h"

/// Says which piece of the picture this is.
class PuzzleConnecter : public Component {
 public:
  void Describe(Fields& fields) override { fields("index", index); }
  int GetIndex() const { return index; }

 private:
  int index = 0;
};

/// Its events carry the piece's index.
class PuzzleHandler : public AnnouncingHandler<int> {
 public:
  void Describe(Fields& fields) override {
    fields("takePuzzlePartClip", takePuzzlePartClip)("setPuzzlePartClip", setPuzzlePartClip);
  }
  void OnStartDrag(Object& caller) override;
  bool Interaction(Object& caller, Object& callee) override;

  int connecterId = 0;

 private:
  Asset<AudioClip> takePuzzlePartClip;
  Asset<AudioClip> setPuzzlePartClip;
};

/// One slot of the picture. Its child 0 is a shadow that blinks while its piece is held, and its
/// child "Puzzle" the drop target.
class PuzzlePosition : public Component {
 public:
  using Answer = std::function<void(Object& target)>;

  void Describe(Fields& fields) override;
  void GetConnectedPosition(int connectId, const Answer& callback);
  void Blinks(int i);
  void StopBlinks();
  void ActivatePuzzle(int i);
  /// For building a slot.
  void Rec(float p = 0.5f);

  /// Asks for the drop target of the piece with that index, which is answered inside the call.
  static inline StaticEvent<int, const Answer&> ActionGetConnectedPosition;

 protected:
  void OnCreate() override;
  void OnEnable() override;

 private:
  int index = 0;
  float duration = 0;  ///< Half a blink, in seconds.
  bool useAdditional = false;
  int puzzleOrder = 2;
  Ref<Image> additional;

  Ref<Image> shadow;
  Ref<Image> puzzle;
  Tween sequence;
};
