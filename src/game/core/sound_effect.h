#pragma once

#include <string>
#include <vector>

#include "engine/base/statics.h"
#include "game/core/audio_interfaces.h"

namespace TesselUtils::SoundManager::Audio {

/// Plays sounds, voices and music, and remembers the codes so that each kind can be stopped at
/// once.
class SoundEffect {
 public:
  static constexpr int kNone = -111;

  SoundEffect() = delete;

  static int PlaySound(IAudioPlayer& audioPlayer, const ClipAsset& clip, float volume = 1,
                       bool loop = false);
  static void StopSound(IAudioPlayer& audioPlayer, int id);
  static void StopAllSounds(IAudioPlayer& audioPlayer);

  /// Stops the voice before it.
  static int PlayVoice(IAudioPlayer& audioPlayer, const ClipAsset& clip, float volume = 1,
                       bool loop = false);
  static void StopVoice(IAudioPlayer& audioPlayer, int id);
  static void StopAllVoice(IAudioPlayer& audioPlayer);

  /// Stops the music before it, unless that has the same name: then it plays on, and the answer is
  /// `kNone`.
  static int PlayMusic(IMusicPlayer& musicPlayer, const ClipAsset& clip, float volume = 1);
  static void StopMusic(IMusicPlayer& musicPlayer, int indexOfAudio);
  static void StopAllMusic(IMusicPlayer& musicPlayer);

  /// Despite the names, true switches the channel on.
  static void MuteMusic(IAudioController& audioController, bool enabled);
  static void MuteSound(IAudioController& audioController, bool enabled);

 private:
  static inline engine::Static<std::vector<int>> allPlayingSoundIds;
  static inline engine::Static<std::vector<int>> allPlayingVoiceIds;
  static inline engine::Static<std::vector<int>> allPlayingMusicIds;
  static inline engine::Static<int> lastPlayingVoiceId{kNone};
  static inline engine::Static<int> lastPlayingMusicId{kNone};
  static inline engine::Static<std::string> lastPlayingMusicName;
};

}  // namespace TesselUtils::SoundManager::Audio
