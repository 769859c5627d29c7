#pragma once

#include "engine/skeleton/ui_skeleton.h"
#include "game/core/engine.h"

// The lighter controllers, for figures that neither wait nor cycle through taps.

class SkeletalAnimationControllerParent : public Component {
 public:
  void Describe(Fields& fields) override {
    fields("uiSkeleton", uiSkeleton)("idle", idle, AnimationOf(uiSkeleton));
  }

 protected:
  /// Both play the animation once.
  void SetAnimation(const std::string& animationName, TrackEntry::Listener onComplete = {},
                    TrackEntry::Listener onEnd = {}, int trackIndex = 0);
  std::shared_ptr<TrackEntry> SetAnimationWithTrack(const std::string& animationName,
                                                    int trackIndex = 0) {
    return uiSkeleton->Play(trackIndex, animationName, false);
  }

  Ref<UiSkeleton> uiSkeleton;
  CancellationSource tokenSource;
  std::string idle = "idle";
};

class TapableSkeletalAnimationController : public SkeletalAnimationControllerParent {
 public:
  void Describe(Fields& fields) override;

  void SetBlock() { canTap = false; }
  void SetUnblock() { canTap = true; }
  /// Always on track 0, and back to the idle loop.
  void TapWithIdle(int trackIndex = 0);
  /// Without a return to the idle loop.
  void TapAnimation(int trackIndex = 0);

 protected:
  /// Once; when it completes, the callback and then the idle loop on track 0.
  void SetAnimation(const std::string& animationName, int trackIndex = 0, Callback callback = {});

  bool canTap = true;
  std::string tap = "tap1";
};

class SkeletalAnimationSetter : public Component {
 public:
  void Describe(Fields& fields) override { fields("uiSkeleton", uiSkeleton); }
  std::shared_ptr<TrackEntry> SetAnimationWithTrack(const std::string& animationName,
                                                    int trackIndex = 0, bool looping = false) {
    return uiSkeleton->Play(trackIndex, animationName, looping);
  }

 protected:
  Ref<UiSkeleton> uiSkeleton;
};

/// Hides or shows attachments of the skeleton beside it, by the alpha of their slots.
class SkeletonAttachmentHider : public Component {
 public:
  struct SlotAttachment {
    void Describe(Fields& fields) { fields("slot", slot)("attachment", attachment); }

    std::string slot;
    std::string attachment;
  };

  void Describe(Fields& fields) override;
  void Hide() { SetAlpha(0); }
  void Show() { SetAlpha(1); }
  const std::vector<SlotAttachment>& SlotAttachments() const { return slotAttachments; }

 protected:
  void OnEnable() override;

 private:
  void SetAlpha(float alpha);

  bool hideAttachment = true;
  std::vector<SlotAttachment> slotAttachments;
  Ref<UiSkeleton> uiSkeleton;
};
