/*
 * Halves the menu melody's volume once at the start unless music is muted, and plays a long or
 * short clip when a list reports a glide.
 */
#include "game/flow/menu_sounds.h"

#include "engine/ui/scroll_list.h"
#include "game/core/audio_controller.h"
#include "game/core/background_music.h"

using namespace TesselUtils::SoundManager::Audio;

LUMO_COMPONENT(PopUpController);
LUMO_COMPONENT(ScrollSounds);

void PopUpController::OnStart() {
  if (BackgroundMusic::IsBackgroundMusicMuted()) return;
  const Object* audio = FindObject("AUDIO");
  if (!audio) return;
  for (AudioSource* source : audio->FindAllInChildren<AudioSource>()) {
    if (source->clip && source->clip->name == "menu-melody") source->volume = 0.5f;
  }
}

void ScrollSounds::OnEnable() {
  Listen(ScrollList::AutoScrolled, this, &ScrollSounds::PlaySoundScroll);
}

void ScrollSounds::OnStart() { audioPlayer = AudioManager::ControllerOrNew(); }

void ScrollSounds::PlaySoundScroll(bool b) {
  // Listening begins in OnEnable but the player is set in OnStart, so a glide reported before that
  // stays silent.
  if (audioPlayer) audioPlayer->PlayAudioClip2D(b ? longScroll : shortScroll);
}
