#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/scene/fields.h"
#include "engine/skeleton/keys.h"

namespace engine {

/// Plays keyed clips on its object and those below. While disabled it keeps its pose, its place in
/// the clip and its pending trigger. The format is in docs/skeletons.md.
class Animator : public Component {
 public:
  void Describe(Fields& fields) override;

  /// The clip of that name starts at the next update, unless a later trigger comes first. Throws on
  /// an unknown name.
  void SetTrigger(const std::string& name);
  /// In seconds; 0 when there is no such clip.
  float ClipLength(const std::string& name) const;
  NameCheck ClipCheck() const;

 protected:
  void OnAnimate(float seconds) override;

 private:
  struct Channel {
    std::string path;
    Property property;
    Keys keys;
  };
  struct KeyedClip {
    std::string name;
    float length = 0;
    bool loop = false;
    std::string then;
    std::vector<Channel> channels;
  };
  using Clips = std::map<std::string, KeyedClip>;

  struct TimedCall {
    void Describe(Fields& fields) { fields("clip", clip)("at", at)("call", call); }
    std::string clip;
    float at = 0;
    SceneEvent call;
  };

  /// A channel of the running clip.
  struct Playing {
    Ref<Object> target;
    Property property;
    Keys keys;
  };
  /// One property of one object: what it was before the first clip, and the last value keyed.
  struct Touched {
    Vec3 rest;
    Vec3 keyed;
  };

  Clips ReadClips(const Data& data) const;
  KeyedClip ReadClip(const Data::Entry& entry, const Data& all) const;
  const KeyedClip* FindClip(const std::string& name) const;
  Object* Target(const std::string& path) const;
  Touched& Touch(Object& target, Property property);
  void Begin(const KeyedClip& clip);
  void Pose();
  void Call(float from, float to) const;

  Asset<Clips> clips_;
  /// A scene's `entry` is the first trigger.
  std::string pending_;
  std::vector<TimedCall> events_;

  const KeyedClip* clip_ = nullptr;
  float time_ = 0;
  std::vector<Playing> playing_;
  std::map<std::pair<Ref<Object>, Property>, Touched> touched_;
};

}  // namespace engine
