/*
 * Plays one-shot animations on a UI skeleton and hides or shows attachments by slot alpha. A tap
 * takes canTap, and the end listener on its track entry gives it back, so taps that come in
 * between are dropped. TapWithIdle goes through SetAnimation, whose completion listener returns
 * the figure to its idle loop; TapAnimation goes straight to the track. The attachment hider
 * shares no state with them.
 */
#include "game/minigame/skeletal_controllers.h"

LUMO_COMPONENT(TapableSkeletalAnimationController);
LUMO_COMPONENT(SkeletalAnimationSetter);
LUMO_COMPONENT(SkeletonAttachmentHider);

void SkeletalAnimationControllerParent::SetAnimation(const std::string& animationName,
                                                     TrackEntry::Listener onComplete,
                                                     TrackEntry::Listener onEnd, int trackIndex) {
  tokenSource.Renew();
  const auto entry = SetAnimationWithTrack(animationName, trackIndex);
  entry->OnComplete(std::move(onComplete));
  entry->OnEnd(std::move(onEnd));
}

void TapableSkeletalAnimationController::Describe(Fields& fields) {
  using Self = TapableSkeletalAnimationController;
  SkeletalAnimationControllerParent::Describe(fields);
  fields("tap", tap, AnimationOf(uiSkeleton));
  fields.Operation("SetBlock", this, &Self::SetBlock)
      .Operation("SetUnblock", this, &Self::SetUnblock);
  fields.Operation("TapWithIdle", this, &Self::TapWithIdle);
  fields.Operation("TapAnimation", this, &Self::TapAnimation);
}

void TapableSkeletalAnimationController::SetAnimation(const std::string& animationName,
                                                      int trackIndex, Callback callback) {
  // The idle loop starts after the callback, so it is the last thing put on track 0, also when the
  // animation itself ran on another track.
  const auto backToIdle = [this, callback](TrackEntry&) {
    callback();
    uiSkeleton->Play(0, idle, true);
  };
  // Qualified because the SetAnimation of this class hides the one with listeners. The end
  // listener is left empty here, and TapWithIdle sets its own.
  SkeletalAnimationControllerParent::SetAnimation(animationName, Bind(backToIdle), {}, trackIndex);
}

void TapableSkeletalAnimationController::TapWithIdle(int) {
  if (!std::exchange(canTap, false)) return;
  // Track 0 is fixed, so Current(0) below is the entry that this call has just started.
  SetAnimation(tap, 0);
  // At its end and not only at its completion: a tap that another move cuts short would otherwise
  // leave the figure deaf for the rest of the scene.
  uiSkeleton->State().Current(0)->OnEnd(Bind([this] { canTap = true; }));
}

void TapableSkeletalAnimationController::TapAnimation(int trackIndex) {
  if (!std::exchange(canTap, false)) return;
  SetAnimationWithTrack(tap, trackIndex)->OnEnd(Bind([this] { canTap = true; }));
}

void SkeletonAttachmentHider::Describe(Fields& fields) {
  fields("hideAttachment", hideAttachment)("slotAttachments", slotAttachments,
                                           SlotOrAttachmentOf(this));
  fields.Operation("Hide", this, &SkeletonAttachmentHider::Hide);
  fields.Operation("Show", this, &SkeletonAttachmentHider::Show);
}

// Enabling goes back to what hideAttachment says, whatever Hide or Show had set before.
void SkeletonAttachmentHider::OnEnable() {
  uiSkeleton = object().FindOrAdd<UiSkeleton>();
  SetAlpha(hideAttachment ? 0 : 1);
}

void SkeletonAttachmentHider::SetAlpha(float alpha) {
  if (!uiSkeleton || !uiSkeleton->GetData()) return;
  for (const SlotAttachment& each : slotAttachments) {
    Slot* slot = uiSkeleton->GetSkeleton().FindSlot(each.slot);
    if (!slot) continue;
    // Set when hiding too; the alpha alone tells hidden from shown. If two entries name one slot,
    // the later attachment stays.
    slot->SetAttachment(each.attachment);
    slot->SetAlpha(alpha);
  }
}
