/*
 * Turns animation events into sounds. At the start the skeletal handler subscribes to its
 * skeleton's events, and each event that passes is matched against the Sounds list by animation
 * and, if asked, by the event's text. The other handler has no matching to do: whoever calls its
 * operation gives the clip's index.
 */
#include "game/minigame/animation_sounds.h"

#include "game/core/game_utility.h"

LUMO_COMPONENT(SoundHandlerForSkeletalAnimation);
LUMO_COMPONENT(SoundHandlerForAnimations);

void SoundHandlerForSkeletalAnimation::AnimationSound::Describe(Fields& fields) {
  fields("animationName", animationName)("useEventParameter", useEventParameter);
  // An empty check stands in for the list's, since a parameter is not the name of an animation.
  fields("parameter", parameter, NameCheck())("audioClips", audioClips);
}

void SoundHandlerForSkeletalAnimation::Describe(Fields& fields) {
  fields("uiSkeleton", uiSkeleton)("eventName", eventName, EventOf(uiSkeleton));
  fields("audioSource", audioSource)("Sounds", Sounds, AnimationOf(uiSkeleton));
}

void SoundHandlerForSkeletalAnimation::OnStart() {
  // Without such an event eventData stays empty, and an empty optional equals no string, so
  // OnEvent then turns every event away.
  if (uiSkeleton->GetSkeleton().GetData().HasEvent(eventName)) eventData = eventName;
  uiSkeleton->State().OnEvent(
      Bind([this](TrackEntry& entry, const AnimationEvent& event) { OnEvent(entry, event); }));
}

void SoundHandlerForSkeletalAnimation::OnEvent(const TrackEntry& entry,
                                               const AnimationEvent& event) const {
  if (event.name != eventData) return;
  for (const AnimationSound& sound : Sounds) {
    if (sound.animationName != entry.Name()) continue;
    // The first match wins. With entries for "left" and then "right", the text "right" skips one
    // and plays the other; an entry that ignores the parameter belongs after those that use it.
    if (sound.useEventParameter && sound.parameter != event.text) continue;
    GameUtility::PlayAudioClip2D(sound.audioClips.at(RandomInt(0, sound.n())));
    return;
  }
}

void SoundHandlerForSkeletalAnimation::Play(Asset<AudioClip> clip) {
  audioSource->clip = std::move(clip);
  audioSource->Play();
}

void SoundHandlerForAnimations::Describe(Fields& fields) {
  fields("clips", clips);
  fields.Operation("Sound", this, &SoundHandlerForAnimations::Sound);
}

void SoundHandlerForAnimations::Sound(int id) { GameUtility::PlayAudioClip2D(clips.at(id)); }
