/*
 * Plays and stops sounds through one shared player, fetched at its first use, and makes shuffled
 * index lists.
 */
#include "game/core/game_utility.h"

#include <numeric>

#include "game/core/audio_controller.h"

using TesselUtils::SoundManager::Audio::AudioManager;

GameUtility::IAudioPlayer& GameUtility::GetAudioPlayer() {
  if (!*audioPlayer) audioPlayer = AudioManager::ControllerOrNew();
  return **audioPlayer;
}

int GameUtility::PlayAudioClip2D(const engine::Asset<engine::AudioClip>& audioClip, bool looped) {
  return GetAudioPlayer().PlayAudioClip2D(audioClip, 1, looped);
}

void GameUtility::StopAudioClip2D(int clipId) { GetAudioPlayer().StopPlayingClip(clipId); }

// A length of 4 gives 0, 1, 2 and 3 in some order, and 0 an empty list. It must not be negative,
// as the vector's size is unsigned.
std::vector<int> GameUtility::CreatingArrayWithShuffledIndices(int length) {
  std::vector<int> indices(length);
  std::iota(indices.begin(), indices.end(), 0);
  ShuffleElementsInArray(indices);
  return indices;
}
