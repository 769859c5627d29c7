/*
 * Offers the picture's pieces in random order, as many at a time as fit, and changes the scene
 * after the last is placed. OnEnable slides the panel in, shuffles the pieces and starts a
 * filling. A placed piece comes back through PuzzleAttached to Remove, which frees its room and
 * starts another filling, or the slide out once all are placed. Fillings can overlap and share
 * current, removed and currentHeight, so a filling claims its pieces before its first wait.
 */
#include "game/puzzle/puzzle_shelf.h"

#include "game/core/screen_utils.h"
#include "game/flow/scene_changer.h"
#include "game/puzzle/drag_and_drop.h"
#include "game/puzzle/hint.h"
#include "game/puzzle/puzzle_picture.h"
#include "game/puzzle/puzzle_piece.h"

LUMO_COMPONENT(ShelfPuzzleHolder);
LUMO_COMPONENT(ShelfController);

namespace {

constexpr Vec2 kPanelAway{200, 0};
constexpr Vec3 kBelowShelf{0, -250, 0};
/// In percent, so that a piece which fits exactly is not lost to rounding.
constexpr int kFillLimit = 65;

}  // namespace

void ShelfPuzzleHolder::Init(int initHeight) {
  height = initHeight;
  rect = object();
}

float ShelfPuzzleHolder::CallMoveToHeight(float curHeight) {
  MoveTo(curHeight);
  return static_cast<float>(height);
}

void ShelfController::Describe(Fields& fields) {
  fields("startDelay", startDelay, kChildsWait)("addNewObjectDelay", addNewObjectDelay,
                                                kChildsWait)("height", height);
  fields("objectAppearingAudioClip", objectAppearingAudioClip);
  fields("shelfAppearingAudioClip", shelfAppearingAudioClip);
  fields("template", template_)("exemplars", exemplars);
}

void ShelfController::OnEnable() {
  parentRect = object().Parent();
  Listen(PuzzleAttached, this, &ShelfController::Remove);
  // OnDisable cancels this source, and a filling ends at once on a cancelled one, so enabling
  // needs a fresh one.
  tokenSource = {};
  Spawn(SlideIn());
}

void ShelfController::OnDisable() {
  tokenSource.Cancel();
  blinkTokenSource.Cancel();
}

Task<> ShelfController::SlideIn() {
  using TesselUtils::ScreenUtils;
  const Vec2 rest(ScreenUtils::IsLongPhone() ? -ScreenUtils::GetLongPhonePaddingUI() : 0, 0);
  // The tween of no length puts the panel aside, and the visible slide starts only when that is
  // done.
  TweenAnchoredPosition(*parentRect, kPanelAway, 0).OnComplete(Bind([this, rest] {
    TweenAnchoredPosition(*parentRect, rest, SlideSeconds());
  }));
  GameUtility::PlayAudioClip2D(shelfAppearingAudioClip);
  co_await Milliseconds(startDelay);
  RandomizeExemplars();
  Spawn(AddObjectsToShelf());
}

void ShelfController::RandomizeExemplars() { GameUtility::ShuffleElementsInArray(exemplars); }

Task<> ShelfController::AddObjectsToShelf() {
  if (tokenSource.Cancelled()) co_return;
  const int first = current;
  blinkTokenSource.Cancel();
  // The first piece that does not fit ends the claim, even if a later one is smaller. On a height
  // of 1080 the limit is 70200: pieces of 300 and 400 give 70000 and fit.
  while (current < std::ssize(exemplars) &&
         (currentHeight + exemplars[current].height) * 100 <= kFillLimit * height) {
    currentHeight += exemplars[current++].height;
  }
  // A landing may start another filling meanwhile, which takes the pieces after these.
  for (int k = first, last = current; k < last; ++k) {
    PutOnShelf(exemplars[k]);
    // The count already includes the whole batch, so the gaps are those of the filled shelf while
    // the pieces still arrive one by one.
    CallMovingPuzzlePart(current - removed);
    GameUtility::PlayAudioClip2D(objectAppearingAudioClip);
    co_await Milliseconds(addNewObjectDelay);
  }
  CallMovingPuzzlePart(current - removed);

  blinkTokenSource.Renew();
  const CancellationToken token = blinkTokenSource.Token();
  // A copy, because a piece placed during the waits below takes its holder out of the list.
  const auto holders = puzzlePartControllers;
  for (const Ref<ShelfPuzzleHolder>& holder : holders) {
    // The holder may be destroyed by now, and it has no child while its piece is lifted out for a
    // drag.
    if (!holder || holder->object().ChildCount() == 0) continue;
    Object& piece = holder->object().Child(0);
    animationUtility.BlinkTask(AnimationUtility::Pulse::Transform, piece,
                               piece.Get<DragAndDropComponent>(), 0.3f, 5000, token);
    co_await Milliseconds(200, token);
  }
}

void ShelfController::PutOnShelf(const PuzzlePart& part) {
  ShelfPuzzleHolder& holder = Instantiate(*template_, &object());
  holder.object().anchoredPosition = kBelowShelf;
  Object& piece = Instantiate(*part.template_, &holder.object());
  piece.anchoredPosition = Vec3(0);
  holder.Init(part.height);

  auto& drag = piece.Get<DragAndDropComponent>();
  const int id = piece.Get<PuzzleConnecter>().GetIndex();
  // The cast throws if the piece has another kind of handler. The number must be set before the
  // first drag, whose events carry it.
  dynamic_cast<PuzzleHandler&>(drag.GetBaseHandler()).connecterId = id;
  PuzzlePosition::ActionGetConnectedPosition(id, [&](Object& target) {
    HintTarget::AddTargetTuple({piece, target});
    drag.SetTarget(target);
  });
  puzzlePartControllers.push_front(holder);
}

void ShelfController::CallMovingPuzzlePart(int count) {
  if (puzzlePartControllers.empty()) return;
  // Two pieces of 300 on a height of 1080 give a gap of (480 - 150) / 3 = 110; the oldest goes to
  // 820 and the next to 820 - 110 - 300 = 410.
  const float halfOfOldest = 0.5f * static_cast<float>(puzzlePartControllers.back()->GetHeight());
  const float gap =
      (static_cast<float>(height - currentHeight) - halfOfOldest) / static_cast<float>(count + 1);
  float y = static_cast<float>(height) - gap - halfOfOldest;
  for (auto holder = puzzlePartControllers.rbegin(); holder != puzzlePartControllers.rend();
       ++holder) {
    y -= gap + (*holder)->CallMoveToHeight(y);
  }
}

void ShelfController::Remove(ShelfPuzzleHolder* holder) {
  // A holder that is not on the list changes nothing, so a piece reported twice counts once.
  if (puzzlePartControllers.remove(holder) == 0) return;
  ++removed;
  currentHeight -= holder->GetHeight();
  Destroy(holder->object());
  Spawn(removed == std::ssize(exemplars) ? SlideOut() : AddObjectsToShelf());
}

Task<> ShelfController::SlideOut() {
  TweenAnchoredPosition(*parentRect, kPanelAway, SlideSeconds());
  GameUtility::PlayAudioClip2D(shelfAppearingAudioClip);
  co_await Milliseconds(startDelay);
  // Tied to the shelf: a puzzle that has been left must not ask for a scene change.
  StartRoutine(SilentPlayAnimation());
}

Task<> ShelfController::SilentPlayAnimation() {
  std::vector<SkeletonHolder*> holders = FindAllInScene<SkeletonHolder>();
  // At most two skeletons play, and the wait is as long as the last one's animation. With none,
  // the scene changes at once.
  holders.resize(std::min<std::size_t>(holders.size(), 2));
  for (SkeletonHolder* holder : holders) holder->PlayAnimation();
  if (!holders.empty()) co_await Seconds(holders.back()->Delay());
  SceneChanger::MoveToNewScene();
}

void ShelfController::FindHeights() {
  for (PuzzlePart& part : exemplars) {
    const TweeningElement* look = part.template_->Get<DragAndDropComponent>().GetFirstElement();
    if (!look) continue;
    const Vec2 size = look->target->sizeDelta;
    // The larger side counts, at the vertical start scale, and the fraction is cut: 300 by 200 at
    // 0.5 gives 150.
    part.height = static_cast<int>(std::max(size.x, size.y) * look->scale.start.y);
  }
}
