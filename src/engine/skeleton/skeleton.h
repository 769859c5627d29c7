#pragma once

#include <set>

#include <string>
#include <string_view>
#include <vector>

#include "engine/skeleton/skeleton_data.h"

namespace engine {

class Painter;

/// What a slot shows.
struct SlotLook {
  int attachment = kNone;
  Color color = kWhite;
};

/// How far each bone is from its rest and what each slot shows, in the order of the skeleton's
/// data.
struct Pose {
  struct Bone {
    Vec2 move{0};
    float degrees = 0;
    Vec2 scale{1};
    float alpha = 1;
  };

  /// Takes on what the animation keys at that time, and keeps the rest.
  void Key(const Animation& animation, float time);
  /// Goes that share of the way to the other pose. Attachments change at once.
  void Blend(const Pose& other, float share);

  std::vector<Bone> bones;
  std::vector<SlotLook> slots;
};

/// One place in a skeleton's drawing order. What is set here stays until an animation keys it.
class Slot {
 public:
  explicit Slot(const SkeletonData::Slot& data);

  const std::string& Name() const { return data_->name; }
  /// Empty when the slot holds none.
  std::string Attachment() const;
  /// An empty name empties the slot. Throws on an unknown one.
  void SetAttachment(std::string_view name);
  void SetColor(Color color) { look_.color = unkeyed_.color = color; }
  float Alpha() const { return look_.color.a; }
  void SetAlpha(float alpha) { look_.color.a = unkeyed_.color.a = alpha; }

 private:
  friend class Skeleton;

  const SkeletonData::Slot* data_;
  SlotLook look_;
  SlotLook unkeyed_;
};

/// One figure made from a skeleton's data, as it stands now.
class Skeleton {
 public:
  explicit Skeleton(Asset<SkeletonData> data);

  const SkeletonData& GetData() const { return *data_; }
  /// None when there is none. A slot lives as long as its skeleton.
  Slot* FindSlot(std::string_view name);
  /// Throws on an unknown name.
  void SetAttachment(std::string_view slot, std::string_view attachment);
  /// Takes a point of the sheet to where that bone has carried it. Throws on an unknown name.
  const Affine& BonePlace(std::string_view bone) const;

  /// The pose under all animations: the rest, and what code has set.
  Pose UnkeyedPose() const;
  /// Drops what code has set wherever the animation keys it at that time.
  void YieldTo(const Animation& animation, float time);
  /// The bones that follow late catch up for that many seconds.
  void SetPose(const Pose& pose, float seconds);

  /// Each sprite comes from `art` where that sheet holds one of its name: a sheet baked for one
  /// place, with fewer of the skeleton's sprites or at another size. One that it lacks comes from
  /// the skeleton's own sheet, so that nothing goes missing, and is logged once.
  void Draw(Painter& painter, const Sheet* art = nullptr) const;

 private:
  struct Bone {
    Affine place;
    float alpha = 1;
    /// A following bone drags a weight on a spring, and points at it.
    Vec2 weight{0};
    Vec2 velocity{0};
  };

  Affine Carrier(const SkeletonData::Bone& data) const;
  static Affine Swing(const SkeletonData::Bone& data, Bone& bone, float seconds);

  Asset<SkeletonData> data_;
  std::vector<Bone> bones_;
  std::vector<Slot> slots_;
  mutable std::set<const Sprite*> unbaked_;
};

}  // namespace engine
