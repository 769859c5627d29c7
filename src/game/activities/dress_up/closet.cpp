/*
 * Deals out garments in two rounds and raises the events that move the dress-up on. Each landing
 * raises WearAttached, which leads to Check. When the closet is found empty, ThreeWearsAttached
 * starts the second Fill, and the next time AllWearsAttached leads to Leave. The character
 * controllers listen to the same events.
 */
#include "game/activities/dress_up/closet.h"

#include <algorithm>

#include "game/flow/scene_changer.h"
#include "game/puzzle/hint.h"

LUMO_COMPONENT(ClothingCloset);
LUMO_COMPONENT(ClosetUI);
LUMO_COMPONENT(CharacterAnimationControllerDressUp);
LUMO_COMPONENT(FairyAnimationControllerDressUp);

void ClothingCloset::Describe(Fields& fields) {
  fields("closet", closet)("closetSlotsTransform", closetSlotsTransform);
  fields("timeBetweenFillings", timeBetweenFillings, kChildsWait);
  fields("timeBetweenThings", timeBetweenThings, kChildsWait);
  fields("creatingClip", creatingClip)("AppearingDuration", AppearingDuration, kChildsWatch);
  fields("TimeBeetwinBlinks", TimeBeetwinBlinks, Range{0, 60'000});
  fields("BlinksDuration", BlinksDuration, kChildsWatch);
}

void ClothingCloset::OnEnable() {
  tokenSource = {};
  Listen(ThreeWearsAttached, this, &ClothingCloset::FillCloset);
  Listen(WearAttached, this, &ClothingCloset::CheckCloset);
  Listen(AllWearsAttached, this, &ClothingCloset::ChangeScene);
}

void ClothingCloset::OnDisable() {
  animationUtility.Cancel();
  tokenSource.Cancel();
}

Task<> ClothingCloset::Open() {
  // Offer calls GetSlotOfTypeAction, which WearAttachment sets when it is enabled, so the filling
  // must not begin before that.
  co_await NextFrame();
  FillCloset();
}

Task<> ClothingCloset::Fill() {
  co_await Milliseconds(timeBetweenFillings);
  // The index lives on between fillings. The first offers 0, 1 and 2 and stops at 3; the second
  // puts 3, 4 and 5 into places 0, 1 and 2. The test comes last because each round starts on a
  // multiple of three.
  do {
    if (tokenSource.Cancelled()) co_return;
    Offer(closet.at(index), index % kPlaces);
    co_await Milliseconds(timeBetweenThings);
  } while (++index % kPlaces != 0);
}

void ClothingCloset::Offer(const ClosetSlot& garment, int place) {
  Object& item = Instantiate(*garment.wearTemplate, &*closetSlotsTransform.at(place));
  nowInCloset[place] = item;
  // A new garment arms Check again, so that the next emptying is announced.
  foundEmpty = false;
  auto& drag = item.Get<DragAndDropComponent>();
  dragAndDropComponents.push_back(drag);
  drag.SetTarget((*WearAttachment::GetSlotOfTypeAction)(garment.slotType));
  // The handler announces this type in its drag events, so it must be set before the child can
  // drag. A handler of another class makes the cast throw.
  dynamic_cast<WearHandler&>(drag.GetBaseHandler()).wearSlotType = garment.slotType;
  HintTarget::AddTargetTuple({item, drag.GetTarget()});
  if (audioPlayer) audioPlayer->PlayAudioClip2D(creatingClip, 1, false);
  animationUtility.DoAppear(item, drag, AppearingDuration, BlinksDuration, TimeBeetwinBlinks);
}

Task<> ClothingCloset::Check() {
  co_await Milliseconds(150);  // The garment that landed is destroyed after 100.
  if (!Alive()) co_return;
  // A reference to a destroyed object counts as false, so the places need no clearing.
  if (std::ranges::any_of(nowInCloset, [](const Ref<Object>& item) { return bool(item); })) {
    WearAttachedAnimation();
    co_return;
  }
  // In slow frames, the checks of two landings can both find it empty.
  if (std::exchange(foundEmpty, true)) co_return;
  (secondFilling ? AllWearsAttached : ThreeWearsAttached)();
  // Set after the event is chosen, so the first emptying asks for more garments and the second
  // ends the game.
  secondFilling = true;
}

Task<> ClothingCloset::Leave() {
  co_await Milliseconds(2000);
  if (Alive()) SceneChanger::MoveToNewScene();  // Unless the child has left meanwhile.
}
