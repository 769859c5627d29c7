/*
 * Shows, hides and blinks clothes on the character's skeleton by changing the alpha of its slots.
 * WearHandler sends a garment's type through static events, and WearAttachment answers them: a
 * drag starts the blinking, its end cancels it, and a landing swaps old clothes for new. The
 * closet asks GetSlotOfTypeAction for the place where a garment is to be dropped.
 */
#include "game/activities/dress_up/wear.h"

#include "game/activities/dress_up/closet.h"
#include "game/puzzle/hint.h"

LUMO_COMPONENT(WearAttachment);
LUMO_COMPONENT(WearHandler);

void WearAttachment::WearSlot::Describe(Fields& fields) {
  fields("wearSlotType", wearSlotType)("onWear", onWear)("slotTransform", slotTransform);
  fields("wears", wears);
}

void WearAttachment::Describe(Fields& fields) {
  fields("uiSkeleton", uiSkeleton)("wearSlots", wearSlots, SlotOrAttachmentOf(uiSkeleton));
  fields("animationCurve", animationCurve)("_wearSlotType", _wearSlotType)("_onWear", _onWear);
  using WithoutArguments = void (WearAttachment::*)();
  fields.Operation("SetWear", this, WithoutArguments(&WearAttachment::SetWear));
  fields.Operation("Animate", this, WithoutArguments(&WearAttachment::Animate));
}

void WearAttachment::OnEnable() {
  // The function holds this component, so OnDisable has to clear it.
  GetSlotOfTypeAction = [this](WearSlotType slotType) { return GetSlotOfType(slotType); };
  Listen(WearHandler::ActionOnStartDrag, this, &WearAttachment::AnimateHandler);
  Listen(WearHandler::ActionOnEndDrag, this, &WearAttachment::CancelAnimation);
  Listen(WearHandler::ActionOnInteraction, this, &WearAttachment::SetWearHandler);
}

Slot& WearAttachment::SlotFor(const Wear& wear) const {
  if (Slot* slot = uiSkeleton->GetSkeleton().FindSlot(wear.slot)) return *slot;
  // Fails with the slot's name, so that callers can use the result without a null check.
  throw ContentError("the character has no slot " + wear.slot);
}

void WearAttachment::Init() {
  for (const WearSlot& clothes : wearSlots) {
    for (const Wear& wear : clothes.wears) {
      Slot& slot = SlotFor(wear);
      // An attachment already in place is kept. An empty slot gets the named one, or the one that
      // shares the slot's name.
      if (slot.Attachment().empty())
        slot.SetAttachment(wear.attachment.empty() ? wear.slot : wear.attachment);
      // New clothes start unseen but attached, so that later steps need only change the alpha.
      if (clothes.onWear) slot.SetAlpha(0);
    }
  }
}

Ref<Object> WearAttachment::GetSlotOfType(WearSlotType slotType) const {
  for (const WearSlot& clothes : wearSlots) {
    // Old clothes of the same type are passed over, since only new ones have a drop target.
    if (clothes.wearSlotType == slotType && clothes.onWear) return clothes.slotTransform;
  }
  return nullptr;
}

std::vector<Slot*> WearAttachment::FindSlots(WearSlotType slotType, bool onWear) const {
  std::vector<Slot*> slots;
  for (const WearSlot& clothes : wearSlots) {
    if (clothes.wearSlotType != slotType || clothes.onWear != onWear) continue;
    for (const Wear& wear : clothes.wears) slots.push_back(&SlotFor(wear));
  }
  return slots;
}

void WearAttachment::SetWear(WearSlotType slotType, bool onWear) {
  // Hiding comes first, so a slot listed under both old and new clothes ends up visible.
  for (Slot* slot : FindSlots(slotType, !onWear)) slot->SetAlpha(0);
  for (Slot* slot : FindSlots(slotType, onWear)) slot->SetAlpha(1);
}

void WearAttachment::Animate(WearSlotType slotType, bool onWear) {
  _cancellationTokenSource = {};
  Spawn(Blink(FindSlots(slotType, onWear), _cancellationTokenSource.Token()));
}

Task<> WearAttachment::Blink(std::vector<Slot*> slots, CancellationToken token) {
  constexpr float kPeriod = 5;
  // The slots live as long as the skeleton, so its reference is tested before each use of them.
  for (float t = 0; uiSkeleton;) {
    // A cancelled blink notices on its next turn, hides the slots once more and then ends.
    const float alpha = token.Cancelled() ? 0 : animationCurve.Evaluate(t);
    for (Slot* slot : slots) slot->SetAlpha(alpha);
    if (token.Cancelled()) co_return;
    // The time is a fraction of the period. A frame of 0.02 seconds adds 0.004, and 1.002 wraps to
    // 0.002.
    t = glm::fract(t + FrameTime() / kPeriod);
    co_await NextFrame();
  }
}

void WearHandler::OnStartDrag(Object& caller) {
  ActionGetOnStartDrag(caller);
  audioPlayer = &GameUtility::GetAudioPlayer();
  audioPlayer->PlayAudioClip2D(takeClothesClip, 1, false);
  ActionOnStartDrag(wearSlotType);
  HintTarget::Wait(true);
}

bool WearHandler::Interaction(Object& caller, Object& callee) {
  // The delay keeps the garment and this handler alive for the calls below. It must stay shorter
  // than the 150 milliseconds that ClothingCloset::Check waits, or the garment would still be
  // counted.
  Destroy(object().Parent(), 0.1f);
  ActionOnInteraction(wearSlotType);
  ClothingCloset::WearAttached();
  GameUtility::PlayAudioClip2D(wearClothesClip);
  HintTarget::RemoveTupleTarget({caller, callee});
  return true;
}
