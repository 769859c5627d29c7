/*
 * Links a dragged piece to its slot by number. The handler announces the press and the landing
 * with its connecterId, and a slot reacts only if that number is its own index: it blinks its
 * shadow, then shows its piece. The end of a drag is handled without an index, so all listening
 * slots go dark. The shelf finds a piece's drop target by the same number.
 */
#include "game/puzzle/puzzle_piece.h"

#include "game/core/tree_checks.h"
#include "game/puzzle/drag_and_drop.h"
#include "game/puzzle/hint.h"
#include "game/puzzle/puzzle_shelf.h"

LUMO_COMPONENT(PuzzleConnecter);
LUMO_COMPONENT(PuzzleHandler);
LUMO_COMPONENT(PuzzlePosition);

void PuzzleHandler::OnStartDrag(Object& caller) {
  ActionGetOnStartDrag(caller);
  ActionOnStartDrag(connecterId);
  HintTarget::Wait(true);
  audioPlayer = &GameUtility::GetAudioPlayer();
  audioPlayer->PlayAudioClip2D(takePuzzlePartClip, 1, false);
}

bool PuzzleHandler::Interaction(Object& caller, Object& callee) {
  Destroy(object().Parent(), 0.1f);
  ActionOnInteraction(connecterId);
  // The piece must be back under its holder by now, or the shelf could not tell which place has
  // become free.
  ShelfController::PuzzleAttached(caller.Parent()->Find<ShelfPuzzleHolder>());
  HintTarget::RemoveTupleTarget({caller, callee});
  GameUtility::PlayAudioClip2D(setPuzzlePartClip);
  return true;
}

void PuzzlePosition::Describe(Fields& fields) {
  fields("index", index)("duration", duration, kChildsWatch)("useAdditional", useAdditional);
  fields("puzzleOrder", puzzleOrder)("additional", additional);
  fields.Check([this]() -> std::string {
    // The piece in place is child puzzleOrder with an additional picture, else child 1. OnCreate
    // picks by the same rule, so the two must change together.
    for (const auto& [child, role] :
         {std::pair(0, "the shadow"), {useAdditional ? puzzleOrder : 1, "the piece in place"}}) {
      std::string wrong = CheckChild<Image>(object(), child, role);
      if (!wrong.empty()) return wrong;
    }
    if (useAdditional && !additional) {
      return object().Path() + " uses an additional picture, and has none";
    }
    return CheckChild(object(), "Puzzle", "where its piece is dropped");
  });
}

void PuzzlePosition::OnCreate() {
  shadow = object().Child(0).Get<Image>();
  puzzle = object().Child(useAdditional ? puzzleOrder : 1).Get<Image>();
  shadow->color.a = puzzle->color.a = 0;
  if (useAdditional) TweenAlpha(*additional, 0, 0.3f);
}

void PuzzlePosition::OnEnable() {
  Listen(ActionGetConnectedPosition, this, &PuzzlePosition::GetConnectedPosition);
  Listen(PuzzleHandler::ActionOnStartDrag, this, &PuzzlePosition::Blinks);
  Listen(PuzzleHandler::ActionOnEndDrag, this, &PuzzlePosition::StopBlinks);
  Listen(PuzzleHandler::ActionOnInteraction, this, &PuzzlePosition::ActivatePuzzle);
}

void PuzzlePosition::GetConnectedPosition(int connectId, const Answer& callback) {
  // The other slots stay silent, so for an index without a slot the callback never runs.
  if (connectId == index) callback(object().Child("Puzzle"));
}

void PuzzlePosition::Blinks(int i) {
  if (i != index) return;
  // One loop lasts two durations: 0.5 gives a blink a second.
  sequence = Tween::Sequence(*shadow)
                 .Append(TweenAlpha(*shadow, 1, duration))
                 .Append(TweenAlpha(*shadow, 0, duration))
                 .SetLoops(Tween::kForever);
}

void PuzzlePosition::StopBlinks() {
  // The kill comes first, since a running blink would write the alpha again after it is zeroed.
  sequence.Kill();
  shadow->color.a = 0;
}

void PuzzlePosition::ActivatePuzzle(int i) {
  if (i != index) return;
  if (useAdditional) TweenAlpha(*additional, 1, 0.3f);
  puzzle->color.a = 1;
}

void PuzzlePosition::Rec(float p) {
  AnchorImageAt(object().Child(0), p);
  AnchorImageAt(object().Child(1), p);
}
