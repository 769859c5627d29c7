#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/sprite.h"
#include "engine/skeleton/keys.h"

namespace engine {

/// Of an index: no bone, slot or attachment.
inline constexpr int kNone = -1;

struct AnimationEvent {
  float time = 0;
  std::string name;
  std::string text;
};

struct Animation {
  /// A `Show` key holds the index of an attachment, kNone, or KeyLine::kRest to leave it alone.
  struct Channel {
    int index = 0;  ///< Of the bone or slot.
    Property property = Property::Move;
    Keys keys;
  };

  std::string name;
  float duration = 0;  ///< Seconds.
  float fade = 0.12f;  ///< Seconds of cross-fade from what the track played before.
  bool letGo = false;  ///< Leaves its track once played, instead of holding its last pose.
  std::vector<Channel> bones;
  std::vector<Channel> slots;
  std::vector<AnimationEvent> events;  ///< In order of time.
};

/// What all skeletons of one kind share. Places are those of the sheet, at rest.
struct SkeletonData {
  struct Bone {
    std::string name;
    int parent = kNone;
    Vec2 joint{0};
    /// A leg leans and squashes so that its foot stays on the ground of this bone.
    int standsOn = kNone;
    /// A shadow stays under this bone and shrinks as it rises.
    int shadowOf = kNone;
    /// The share of its parent's turn that it undoes, as a wrist does for a lantern.
    float upright = 0;
    /// The most that the bone swings behind its parent, in degrees.
    float follow = 0;
    /// From the joint towards the weight that the bone carries; of length one.
    Vec2 lever{0, -1};
  };
  struct Attachment {
    std::string name;
    int bone = 0;
    const Sprite* sprite = nullptr;
  };
  struct Slot {
    std::string name;
    std::vector<Attachment> attachments;
    int shown = kNone;

    /// The name may leave out the slot's own: "happy" for "eyes-happy". Here and below, kNone when
    /// there is none.
    int FindAttachment(std::string_view attachment) const;
  };

  /// The format is in docs/skeletons.md.
  static Asset<SkeletonData> Read(const std::string& path);

  int FindBone(std::string_view bone) const;
  int FindSlot(std::string_view slot) const;
  /// None when there is none.
  Asset<Animation> FindAnimation(std::string_view animation) const;
  /// Throws when there is none.
  Asset<Animation> GetAnimation(std::string_view animation) const;
  bool HasEvent(std::string_view event) const;

  std::string name;
  Asset<Sheet> art;
  std::vector<Bone> bones;  ///< The root first, and each after those it depends on.
  std::vector<Slot> slots;  ///< Back to front.
  std::map<std::string, Asset<Animation>, std::less<>> animations;
};

}  // namespace engine
