#pragma once

#include <list>

#include "game/puzzle/animation_utility.h"

/// The place of one piece on the shelf. Heights are canvas units.
class ShelfPuzzleHolder : public Component {
 public:
  void Describe(Fields& fields) override { fields("duration", duration, kChildsWatch); }
  void Init(int initHeight);
  /// Gives its own height.
  float CallMoveToHeight(float curHeight);
  void MoveTo(float pos) { TweenAnchoredY(*rect, pos, duration); }
  int GetHeight() const { return height; }

 private:
  Ref<Object> rect;
  int height = 0;
  float duration = 0;
};

/// Offers the picture's pieces, a few at a time, and ends the puzzle when all are placed. Its
/// object's parent is the panel that slides.
class ShelfController : public Component {
 public:
  struct PuzzlePart {
    void Describe(Fields& fields) { fields("height", height)("template", template_); }

    int height = 0;  ///< The room it takes on the shelf.
    Ref<Object> template_;
  };

  void Describe(Fields& fields) override;
  void RandomizeExemplars();
  /// Spreads the holders over the shelf, the oldest on top.
  void CallMovingPuzzlePart(int count);
  void Remove(ShelfPuzzleHolder* holder);
  /// For building a shelf: takes each piece's height from its look there.
  void FindHeights();

  static inline StaticEvent<ShelfPuzzleHolder*> PuzzleAttached;

  std::vector<PuzzlePart> exemplars;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  Task<> SlideIn();
  Task<> AddObjectsToShelf();
  void PutOnShelf(const PuzzlePart& part);
  Task<> SlideOut();
  Task<> SilentPlayAnimation();
  float SlideSeconds() const { return static_cast<float>(startDelay) / 1000; }

  int startDelay = 0;         ///< Milliseconds.
  int addNewObjectDelay = 0;  ///< Likewise.
  int height = 1080;
  Asset<AudioClip> objectAppearingAudioClip;
  Asset<AudioClip> shelfAppearingAudioClip;
  Ref<ShelfPuzzleHolder> template_;

  int currentHeight = 0;  ///< Of the pieces taken onto the shelf and not yet placed.
  std::list<Ref<ShelfPuzzleHolder>> puzzlePartControllers;  ///< Newest first.
  int current = 0;                                          ///< Pieces taken.
  int removed = 0;                                          ///< Pieces placed.
  CancellationSource tokenSource;
  CancellationSource blinkTokenSource;
  Ref<Object> parentRect;
  AnimationUtility animationUtility{this};
};
