#pragma once

#include <optional>
#include <string>

#include "engine/skeleton/animation_state.h"
#include "engine/ui/graphic.h"

namespace engine {

/// Plays a skeleton, with the origin of its sheet at the object's pivot. It can be used from the
/// moment its fields are set. While disabled it is not drawn and its time stands still, so the
/// scene's animation starts when it is first enabled. Its `art`, where set, is a sheet that the
/// baker cut for this place from the skeleton's own: what the place can show, at the size that it
/// shows it. A sprite that the art lacks is drawn from the skeleton's own sheet.
class SkeletonGraphic : public Graphic {
 public:
  void Describe(Fields& fields) override;
  void Draw(Painter& painter) override;
  void Foresee(Painter& painter) const override;
  /// On an object without a size, the figure at rest.
  Rect HitRect(const Rect& rect) const override;

  /// None when it has no skeleton.
  const Asset<SkeletonData>& GetData() const { return data_; }
  /// Starts afresh, with nothing playing, no listeners and no art of its own. Not for one of its
  /// own listeners to call.
  void SetData(Asset<SkeletonData> data);

  /// All of these throw when it has no skeleton, or on an unknown name.
  Skeleton& GetSkeleton() { return Started().skeleton; }
  AnimationState& State() { return Started().state; }
  /// Sets the animation and applies it at once.
  std::shared_ptr<TrackEntry> Play(int track, std::string_view name, bool loop);
  /// Of one round, in seconds.
  float Duration(std::string_view name) {
    return GetSkeleton().GetData().GetAnimation(name)->duration;
  }

 protected:
  void OnAnimate(float seconds) override;
  void OnDestroy() override;

 private:
  struct Figure {
    explicit Figure(Asset<SkeletonData> data) : skeleton(std::move(data)) {}
    Skeleton skeleton;
    AnimationState state{skeleton};
  };

  Figure& Started();
  void PlayOnce(const std::string& name) { Play(0, name, false); }
  void PlayLooping(const std::string& name) { Play(0, name, true); }

  /// What the art holds where there is art, and else the skeleton's own sheet.
  const Sheet& Drawn() const { return art_ ? *art_ : *data_->art; }

  Asset<SkeletonData> data_;
  Asset<Sheet> art_;
  std::string animation_;
  bool loop_ = true;
  std::optional<Figure> figure_;
};

/// A skeleton on a canvas.
class UiSkeleton : public SkeletonGraphic {};

/// A skeleton in the world, outside any canvas.
class SkeletonView : public SkeletonGraphic, public WorldSorting {
 public:
  void Describe(Fields& fields) override;
  bool Settle(ViewState& state) const override { return WorldSorting::Settle(state); }
};

/// Where a check finds its skeleton once all fields are set: in a field, or on the object of a
/// component (`this`). While there is none, every name passes.
class SkeletonSource {
 public:
  SkeletonSource(const Ref<UiSkeleton>& field) : field_(&field) {}
  SkeletonSource(const Component* neighbour) : neighbour_(neighbour) {}
  const SkeletonData* Find() const;

 private:
  const Ref<UiSkeleton>* field_ = nullptr;
  const Component* neighbour_ = nullptr;
};

/// Checks for `Fields`: `fields("idle", idle, AnimationOf(uiSkeleton))`.
NameCheck AnimationOf(SkeletonSource source);
NameCheck EventOf(SkeletonSource source);
/// For a list of records whose only texts are slots and attachments.
NameCheck SlotOrAttachmentOf(SkeletonSource source);

}  // namespace engine
