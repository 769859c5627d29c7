#pragma once

#include <iterator>
#include <memory>
#include <utility>
#include <vector>

#include "engine/base/frame.h"
#include "engine/base/statics.h"
#include "game/core/audio_interfaces.h"

/// One-shot sounds and shuffling, for all of the game.
class GameUtility {
 public:
  using IAudioPlayer = TesselUtils::SoundManager::Audio::IAudioPlayer;

  GameUtility() = delete;

  /// The sound manager as it was at the first call, which makes one if there is none.
  static IAudioPlayer& GetAudioPlayer();
  /// At full volume on the sound channel. Gives the audio code; without a clip nothing sounds.
  static int PlayAudioClip2D(const engine::Asset<engine::AudioClip>& audioClip,
                             bool looped = false);
  static void StopAudioClip2D(int clipId);

  /// The numbers from 0 to `length` - 1, shuffled.
  static std::vector<int> CreatingArrayWithShuffledIndices(int length);

  /// Swaps each element in turn with one drawn from the whole array.
  template <class Array>
  static void ShuffleElementsInArray(Array& arr) {
    const int count = static_cast<int>(std::size(arr));
    for (int i = 0; i < count; ++i) Swap(arr[i], arr[engine::RandomInt(0, count)]);
  }

  template <class T>
  static void Swap(T& a, T& b) {
    if (&a != &b) std::swap(a, b);
  }

 private:
  static inline engine::Static<std::shared_ptr<IAudioPlayer>> audioPlayer;
};
