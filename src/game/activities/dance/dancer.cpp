/*
 * Keeps a dancer moving through an endless chain of animations. Routine plays a move, and its
 * completion picks a random next one, as long as the token it was started with is still valid. A
 * popped bubble reaches Handler, which renews the source and starts a new chain with the bubble's
 * move. MermaidDance swaps the name first.
 */
#include "game/activities/dance/dancer.h"

#include "game/activities/dance/bubbles.h"
#include "game/core/game_utility.h"

LUMO_COMPONENT(DanceCharacter);
LUMO_COMPONENT(MermaidDance);

void DanceCharacter::Describe(Fields& fields) {
  const NameCheck animation = AnimationOf(uiSkeleton);
  fields("uiSkeleton", uiSkeleton)("names", names, animation)("smile", smile, animation);
  fields("blinks", blinks, animation)("audioClips", audioClips);
}

void DanceCharacter::OnEnable() {
  // Blinks, smiles and moves have tracks 3, 1 and 0, so that they can overlap.
  uiSkeleton->Play(3, blinks, true);
  tokenSource = {};
  Routine(RandomItem(names), tokenSource.Token());
  Listen(DanceBubbleController::actionSetAnim, this, &DanceCharacter::Handler);
}

void DanceCharacter::Routine(const std::string& name, CancellationToken token) {
  // Multiples of four pass, so about one move in four brings a smile.
  if (RandomInt(0, 100) % 4 == 0) {
    uiSkeleton->Play(1, smile, false);
    if (!audioClips.empty()) GameUtility::PlayAudioClip2D(RandomItem(audioClips));
  }
  uiSkeleton->Play(0, name, false)->OnComplete(Bind([this, token] {
    if (!token.Cancelled()) Routine(RandomItem(names), tokenSource.Token());
  }));
}

void DanceCharacter::Handler(const std::string& animName) {
  // Without the renewal, the old chain's completion would go on picking moves beside the new one.
  tokenSource.Renew();
  Routine(animName, tokenSource.Token());
}

void MermaidDance::Describe(Fields& fields) {
  DanceCharacter::Describe(fields);
  fields("replacement", replacement);
}

std::string MermaidDance::Replaced(const std::string& animName) const {
  // The first matching pair wins, and a name without a pair is kept.
  for (const StringPair& pair : replacement) {
    if (pair.a == animName) return pair.b;
  }
  return animName;
}
