#pragma once

#include "game/core/audio_interfaces.h"
#include "game/core/engine.h"

/// Turns the menu's melody down to half.
class PopUpController : public Component {
 protected:
  void OnStart() override;
};

/// Gives a scrolling list's glides their sound.
class ScrollSounds : public Component {
 public:
  void Describe(Fields& fields) override {
    fields("longScroll", longScroll)("shortScroll", shortScroll);
  }
  /// True for a long glide.
  void PlaySoundScroll(bool b);

  Asset<AudioClip> longScroll;
  Asset<AudioClip> shortScroll;

 protected:
  void OnEnable() override;
  void OnStart() override;

 private:
  std::shared_ptr<TesselUtils::SoundManager::Audio::IAudioPlayer> audioPlayer;
};
