/*
 * Turns a pose into a place and an opacity for the bones and a look for the slots, and paints the
 * result. A pose can start from UnkeyedPose, take on animations through Key and Blend, and go to
 * SetPose, whose results Draw uses. What code sets on a slot is also kept in unkeyed_, so that it
 * comes back when no animation keys it. SetPose goes through the bones once and relies on the
 * order of the data, in which a bone comes after those it depends on.
 */
#include "engine/skeleton/skeleton.h"

#include <cmath>
#include <stdexcept>

#include "engine/base/log.h"
#include "engine/ui/painter.h"

namespace engine {
namespace {

constexpr float kHalfShadowHeight = 260;

// The spring of a following bone swings about twice a second and dies down within two swings.
constexpr float kLeverLength = 170;
constexpr float kStiffness = 190;
constexpr float kDamping = 11;
constexpr float kLongestSpringStep = 1.0f / 120;
constexpr float kStretchPerDegree = 0.008f;

// Turns and scales around the joint. The first step has its origin at zero, so the second can
// choose the origin that sends the joint to joint + move.
Affine About(Vec2 joint, Vec2 move, float degrees, Vec2 scale) {
  Affine affine = Affine::Of(Vec2(0), degrees, scale);
  affine.origin = joint + move - affine * joint;
  return affine;
}

// Follows small values closely and bends towards the limit without passing it: with a limit of 20,
// a value of 20 gives about 15.2. The limit must not be 0, which holds in Swing because SetPose
// calls it for a follow above 0.
float SoftLimit(float value, float limit) { return limit * std::tanh(value / limit); }

int ShownAt(const Keys& keys, float time) { return static_cast<int>(keys.At(time).x); }

}  // namespace

void Pose::Key(const Animation& animation, float time) {
  for (const Animation::Channel& channel : animation.bones) {
    Bone& bone = bones[channel.index];
    const Vec3 value = channel.keys.At(time);
    if (channel.property == Property::Move) bone.move = value;
    if (channel.property == Property::Rotate) bone.degrees = value.x;
    if (channel.property == Property::Scale) bone.scale = value;
    if (channel.property == Property::Alpha) bone.alpha = value.x;
  }
  for (const Animation::Channel& channel : animation.slots) {
    SlotLook& slot = slots[channel.index];
    const Vec3 value = channel.keys.At(time);
    if (channel.property == Property::Alpha) slot.color.a = value.x;
    // Keeps the alpha, which has a channel of its own, so the order of the two channels does not
    // matter.
    if (channel.property == Property::Color) slot.color = Color(value, slot.color.a);
    if (channel.property == Property::Show && value.x != KeyLine::kRest) {
      slot.attachment = static_cast<int>(value.x);
    }
  }
}

// Both poses must belong to the same skeleton, since bones and slots are matched by index.
void Pose::Blend(const Pose& other, float share) {
  for (size_t i = 0; i < bones.size(); ++i) {
    Bone& bone = bones[i];
    const Bone& goal = other.bones[i];
    bone.move = glm::mix(bone.move, goal.move, share);
    bone.degrees += ShortestTurn(bone.degrees, goal.degrees) * share;
    bone.scale = glm::mix(bone.scale, goal.scale, share);
    bone.alpha = glm::mix(bone.alpha, goal.alpha, share);
  }
  for (size_t i = 0; i < slots.size(); ++i) {
    slots[i] = {other.slots[i].attachment, glm::mix(slots[i].color, other.slots[i].color, share)};
  }
}

// Copying look_ into unkeyed_ works because look_ is declared, and so initialised, first.
Slot::Slot(const SkeletonData::Slot& data) : data_(&data), look_{data.shown}, unkeyed_(look_) {}

std::string Slot::Attachment() const {
  return look_.attachment == kNone ? "" : data_->attachments[look_.attachment].name;
}

void Slot::SetAttachment(std::string_view name) {
  const int found = data_->FindAttachment(name);
  if (found == kNone && !name.empty()) {
    throw std::invalid_argument("slot " + Name() + " has no attachment '" + std::string(name) +
                                "'");
  }
  // SetPose overwrites look_, so the choice is also stored in unkeyed_, from which UnkeyedPose
  // carries it into later poses.
  look_.attachment = unkeyed_.attachment = found;
}

Skeleton::Skeleton(Asset<SkeletonData> data)
    : data_(std::move(data)), slots_(data_->slots.begin(), data_->slots.end()) {
  for (const SkeletonData::Bone& bone : data_->bones) {
    // The weight starts where it hangs at rest, so a figure that first stands at rest does not
    // swing.
    bones_.push_back({.weight = bone.joint + bone.lever * kLeverLength});
  }
}

Slot* Skeleton::FindSlot(std::string_view name) {
  const int found = data_->FindSlot(name);
  return found == kNone ? nullptr : &slots_[found];
}

void Skeleton::SetAttachment(std::string_view slot, std::string_view attachment) {
  Slot* found = FindSlot(slot);
  if (!found) throw std::invalid_argument(data_->name + " has no slot '" + std::string(slot) + "'");
  found->SetAttachment(attachment);
}

const Affine& Skeleton::BonePlace(std::string_view bone) const {
  const int found = data_->FindBone(bone);
  if (found == kNone) {
    throw std::invalid_argument(data_->name + " has no bone '" + std::string(bone) + "'");
  }
  return bones_[found].place;
}

Pose Skeleton::UnkeyedPose() const {
  Pose pose{std::vector<Pose::Bone>(bones_.size())};
  pose.slots.reserve(slots_.size());
  for (const Slot& slot : slots_) pose.slots.push_back(slot.unkeyed_);
  return pose;
}

void Skeleton::YieldTo(const Animation& animation, float time) {
  for (const Animation::Channel& channel : animation.slots) {
    SlotLook& look = slots_[channel.index].unkeyed_;
    if (channel.property == Property::Alpha) look.color.a = 1;
    if (channel.property == Property::Color) look.color = Color(1, 1, 1, look.color.a);
    // While the channel holds kRest, an attachment that code has set stays. Alpha and color are
    // dropped whatever the time.
    if (channel.property == Property::Show && ShownAt(channel.keys, time) != KeyLine::kRest) {
      look.attachment = data_->slots[channel.index].shown;
    }
  }
}

void Skeleton::SetPose(const Pose& pose, float seconds) {
  for (size_t i = 0; i < bones_.size(); ++i) {
    const SkeletonData::Bone& data = data_->bones[i];
    const Pose::Bone& keyed = pose.bones[i];
    Bone& bone = bones_[i];
    // With upright at 0.5 and a parent keyed to 20 degrees, 10 are taken off. A turn that the
    // parent inherits, or gets from its own swing, is not undone.
    const float undone = data.parent == kNone ? 0 : data.upright * pose.bones[data.parent].degrees;
    bone.place = Carrier(data) * About(data.joint, keyed.move, keyed.degrees - undone, keyed.scale);
    // Comes after the keys, so that the weight trails the keyed place, and before the children are
    // placed, so that they hang from the swung bone.
    if (data.follow > 0) bone.place = bone.place * Swing(data, bone, seconds);
    bone.alpha = keyed.alpha * (data.parent == kNone ? 1 : bones_[data.parent].alpha);
  }
  for (size_t i = 0; i < slots_.size(); ++i) slots_[i].look_ = pose.slots[i];
}

/// Where the bone would be without keys of its own.
Affine Skeleton::Carrier(const SkeletonData::Bone& data) const {
  if (data.parent == kNone) return {};
  const Affine& parent = bones_[data.parent].place;
  if (data.standsOn != kNone && data.joint.y > 0) {
    // A shear, not a turn, so that the sole stays flat.
    const Affine& ground = bones_[data.standsOn].place;
    // The result meets the parent at the joint and the ground at height 0. If the parent lowers a
    // joint at (0, 200) by 20 over ground that is still, leg is (0, 180) and heights shrink to
    // 0.9.
    const Vec2 leg = parent * data.joint - ground * Vec2(data.joint.x, 0);
    return {ground.x, leg / data.joint.y, ground.origin};
  }
  if (data.shadowOf != kNone && parent.Invertible()) {
    const Vec2 caster = data_->bones[data.shadowOf].joint;
    // How far the caster's joint has moved, in the parent's units. A rise of 260 halves the
    // shadow, and a drop does not enlarge it. A parent without an inverse, such as one scaled to
    // nothing, skips this and carries the shadow as it is.
    const Vec2 moved = parent.Inverse() * (bones_[data.shadowOf].place * caster) - caster;
    const float size = 1 / (1 + std::max(moved.y, 0.0f) / kHalfShadowHeight);
    return parent * About(data.joint, {moved.x, 0}, 0, Vec2(size));
  }
  return parent;
}

Affine Skeleton::Swing(const SkeletonData::Bone& data, Bone& bone, float seconds) {
  const Vec2 goal = bone.place * (data.joint + data.lever * kLeverLength);
  for (float left = seconds; left > 0; left -= kLongestSpringStep) {
    // Short steps keep the spring stable, as a long one could overshoot further each time. A frame
    // of 1/60 second takes two steps.
    const float step = std::min(left, kLongestSpringStep);
    bone.velocity += ((goal - bone.weight) * kStiffness - bone.velocity * kDamping) * step;
    bone.weight += bone.velocity * step;
  }
  const Vec2 behind = (bone.weight - goal) / kLeverLength;
  const Vec2 lag(glm::dot(behind, bone.place.x), glm::dot(behind, bone.place.y));
  // The cross product stands in for the angle in radians, which is close for small lags. A lever
  // of (0, -1) and a lag of (0.1, 0) give 0.1, or about 5.7 degrees, which a follow of 10 softens
  // to about 5.2.
  const float across = glm::degrees(data.lever.x * lag.y - data.lever.y * lag.x);
  const float along = SoftLimit(glm::dot(data.lever, lag), data.follow * kStretchPerDegree);
  return About(data.joint, Vec2(0), SoftLimit(across, data.follow),
               1.0f + along * data.lever * data.lever);
}

void Skeleton::Draw(Painter& painter, const Sheet* art) const {
  for (const Slot& slot : slots_) {
    if (slot.look_.attachment == kNone) continue;
    const SkeletonData::Attachment& attachment = slot.data_->attachments[slot.look_.attachment];
    const Bone& bone = bones_[attachment.bone];
    const Color tint = glm::clamp(slot.look_.color * Color(1, 1, 1, bone.alpha), 0.f, 1.f);
    // The pivot is that of the skeleton's own sprite even when a baked one is drawn, so changing
    // sheets does not move the place.
    const Affine place{bone.place.x, bone.place.y, bone.place * attachment.sprite->pivot};
    const Sprite* sprite = attachment.sprite;
    if (const Sprite* baked = art ? art->Find(sprite->name) : nullptr) {
      sprite = baked;
    } else if (art && unbaked_.insert(sprite).second) {
      LogError(
          data_->name + ": " + sprite->name +
          " is missing from the sheet that this place draws from, and comes from the whole one");
    }
    painter.Draw(*sprite, place, tint);
  }
}

}  // namespace engine
