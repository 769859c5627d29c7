/*
 * Deals out the pairs of a drag game and counts the placed pieces. OnPlaced fills in each pair
 * from its parent's children and has to come before Init, which shuffles and crops the lists and
 * brings in the first pair. From then on each interaction event runs Next; at a pair's last piece
 * it waits for NextActionAsync and goes on to another pair, another group or the completion
 * callback. A piece's own activator handles its hints and its final parent.
 */
#include "game/minigame/pair_game.h"

#include "game/core/transform_utility.h"
#include "game/core/tree_checks.h"
#include "game/puzzle/drag_and_drop.h"

namespace {

/// From its slot, in canvas units.
constexpr Vec3 kParkPosition{0, 400, 0};

MiniGamePairController::DragablePart PartOf(Object& side) {
  const std::vector<Object*> children = side.Children();
  return {side, {children.begin(), children.end()}};
}

void ShufflePositions(const std::vector<Ref<Object>>& slots) {
  for (const Ref<Object>& slot : slots) {
    // The pick may be the slot itself, which then stays put. Only positions are swapped, so the
    // list and the pieces in the slots keep their order.
    Object& other = *RandomItem(slots);
    const Vec3 position = slot->WorldPosition();
    slot->SetWorldPosition(other.WorldPosition());
    other.SetWorldPosition(position);
  }
}

void Show(Object& side, Object& parent) {
  side.SetParent(&parent);
  // Set after the new parent, because a local position is relative to it.
  side.SetLocalPosition(Vec3(0));
  side.scale = Vec3(1);
}

}  // namespace

void MiniGamePairController::GamePair::Describe(Fields& fields) {
  fields("parent", parent)("elementsCount", elementsCount);
  fields("dragablePart", dragablePart)("staticPart", staticPart);
  fields.Check([this]() -> std::string {
    if (!parent) return {};
    for (const auto& [index, side] : {std::pair(0, "the pieces' side"), {1, "the places' side"}}) {
      if (std::string wrong = CheckChild(*parent, index, side); !wrong.empty()) return wrong;
    }
    // TakeNewGamePair takes the first child of each slot and its drag component without asking, so
    // both are checked here.
    for (const Object* slot : parent->Child(0).Children()) {
      std::string wrong = CheckChild<DragAndDropComponent>(*slot, 0, "the slot's piece");
      if (!wrong.empty()) return wrong;
    }
    return {};
  });
}

void MiniGamePairController::ShuffleParam::Describe(Fields& fields) {
  fields("useShuffle", useShuffle)("useCrop", useCrop)("elementsAfterCrop", elementsAfterCrop);
}

void MiniGamePairController::OnPlaced() {
  for (Group& group : groups) {
    for (GamePair& pair : group.gamePairs) SetChildToGamePair(pair);
  }
}

void MiniGamePairController::SetChildToGamePair(GamePair& pair) {
  // A pair without a parent keeps the sides and the count that the scene gave it.
  if (!pair.parent) return;
  pair.dragablePart = PartOf(pair.parent->Child(0));
  pair.staticPart = PartOf(pair.parent->Child(1));
  pair.elementsCount = static_cast<int>(pair.dragablePart.children.size());
}

void MiniGamePairController::Init(Object& parentForHolders, Object& parentForDragables,
                                  Callback onComplete) {
  _parentForHolders = parentForHolders;
  _parentForDragables = parentForDragables;
  _onComplete = std::move(onComplete);
  // The event is static and carries no piece here: each one raised counts as one placed piece of
  // the current pair.
  Listen(HandlerWithActivator::EventOnInteraction, this, [this] { Spawn(Next()); });
  ApplyParameters();
  Spawn(TakeNewGamePair());
}

void MiniGamePairController::ApplyParameters() {
  curGroup = curPair = curElem = 0;
  for (auto& [params, pairs] : groups) {
    for (const GamePair& pair : pairs) ShufflePositions(pair.dragablePart.children);
    if (params.useShuffle) GameUtility::ShuffleElementsInArray(pairs);
    // Cropped after the shuffle, so a shuffled group keeps a random choice. Five pairs cropped to
    // 2 leave the first two of the new order; a crop of 5 or more changes nothing.
    if (params.useCrop && params.elementsAfterCrop < std::ssize(pairs)) {
      pairs.resize(params.elementsAfterCrop);
    }
  }
}

Task<> MiniGamePairController::TakeNewGamePair() {
  // Clears away the previous pair, whose two sides Show had put under these parents.
  TransformUtility::DestroyChildren(_parentForHolders);
  TransformUtility::DestroyChildren(_parentForDragables);
  Log(std::to_string(curGroup) + " " + std::to_string(curPair));
  // This reference is used again after the waits below, so the groups must not be resized once the
  // pairs are running.
  const GamePair& pair = CurrentPair();
  Show(*pair.dragablePart.parent, *_parentForDragables);
  for (const Ref<Object>& slot : pair.dragablePart.children) {
    Object& piece = slot->Child(0);
    piece.SetLocalPosition(kParkPosition);
    // A piece that was grabbed now would leave its slot empty, with nothing to slide in.
    piece.Get<DragAndDropComponent>().clicksBlocked = true;
  }
  Show(*pair.staticPart.parent, *_parentForHolders);

  co_await TakeNewGamePairActionAsync();
  for (const Ref<Object>& slot : pair.dragablePart.children) {
    Object& piece = slot->Child(0);
    animationUtility.DoSlide(piece, piece.Get<DragAndDropComponent>(), 0.7f, 0.2f, 5000, Vec3(0),
                             kParkPosition);
    // Staggers the starts: the first piece moves at once, the fourth 300 ms later.
    co_await Milliseconds(100);
  }
}

Task<> MiniGamePairController::Next() {
  // Drops that arrive while NextActionAsync runs are ignored. After the last pair the flag stays
  // set, so nothing more is counted.
  if (std::exchange(inInteraction, true)) co_return;
  // With three pieces the first two calls return here, and the third goes on to finish the pair.
  if (++curElem != CurrentPair().elementsCount) {
    inInteraction = false;
    co_return;
  }
  co_await NextActionAsync();
  // Compares with the cropped size. Groups of two pairs and one pair run as (0, 0), (0, 1), (1,
  // 0), and then complete.
  if (++curPair == std::ssize(groups[curGroup].gamePairs)) {
    if (++curGroup == std::ssize(groups)) {
      _onComplete();
      co_return;
    }
    curPair = 0;
  }
  // Listeners run when the indices already name the new pair but its objects are not yet shown.
  OnTakeNewPair();
  // Spawned and not awaited, so counting opens again without waiting for the slides.
  Spawn(TakeNewGamePair());
  curElem = 0;
  inInteraction = false;
}

void PairMiniGame::Describe(Fields& fields) {
  fields("objectsHolder", objectsHolder)("holesHolder", holesHolder)("pair", pair);
}

Task<> PairMiniGame::PlayPairs(std::string logLine) {
  // The holes take the static sides and the objects holder the draggable ones; Init expects them
  // in that order.
  pair->Init(*holesHolder, *objectsHolder, Bind([this] { EndGameLevel(); }));
  co_await Milliseconds(500);
  Log(logLine);
}

void PairPieceActivator::OnEnable() {
  // Kept in a member so that Place can remove the same tuple, without needing the drag component
  // for it.
  hintTarget = {object(), object().Get<DragAndDropComponent>().GetTarget()};
  HintTarget::AddTargetTuple(hintTarget);
}

void PairPieceActivator::Place(Object& handler) {
  HintTarget::Wait(true);
  HintTarget::RemoveTupleTarget(hintTarget);
  Destroy(object().Get<DragAndDropComponent>());
  Destroy(handler);
  object().SetParent(&*target);
  // Raised last, when the piece is already under its target.
  onPlaced();
}
