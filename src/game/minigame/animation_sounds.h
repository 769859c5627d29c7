#pragma once

#include "engine/audio/audio_source.h"
#include "engine/skeleton/ui_skeleton.h"
#include "game/core/engine.h"

/// Plays a clip when a skeleton's animation passes an event.
class SoundHandlerForSkeletalAnimation : public Component {
 public:
  struct AnimationSound {
    void Describe(Fields& fields);
    int n() const { return static_cast<int>(audioClips.size()); }

    std::string animationName;
    bool useEventParameter = false;
    std::string parameter;  ///< Compared with the event's text.
    std::vector<Asset<AudioClip>> audioClips{nullptr};
  };

  void Describe(Fields& fields) override;
  void Play(Asset<AudioClip> clip);

 protected:
  void OnStart() override;

 private:
  void OnEvent(const TrackEntry& entry, const AnimationEvent& event) const;

  Ref<UiSkeleton> uiSkeleton;
  std::string eventName;
  Ref<AudioSource> audioSource;
  std::vector<AnimationSound> Sounds;
  std::optional<std::string> eventData;  ///< The event, if the skeleton has one of that name.
};

/// Plays a clip for an animator's event, or for anything else that a scene binds.
class SoundHandlerForAnimations : public Component {
 public:
  void Describe(Fields& fields) override;
  void Sound(int id);

 private:
  std::vector<Asset<AudioClip>> clips;
};
