/*
 * Runs the troubles of the town square: the hero's answer to a tap, the sound of the water, and
 * the litter that jumps into its bin. The tap action calls the game back once per tap. The water
 * is shared between game objects through a static flag, and only the object that started it holds
 * what is needed to stop it.
 */
#include "game/activities/superhero/superhero.h"

#include "engine/ui/button.h"

LUMO_COMPONENT(SuperheroTapAction);
LUMO_COMPONENT(SuperheroMiniGame);
LUMO_COMPONENT(SuperheroTrash);

void SuperheroTapAction::TapAction(Callback callback) {
  StartAction();
  GameUtility::PlayAudioClip2D(clicked);
  Destroy(object().Find<TapComponent>());
  Destroy(object().Find<Button>());
  // A fresh source for each tap, as the last answer left the old one cancelled.
  tokenSource = {};
  const Callback finish = Bind([this, callback, token = tokenSource.Token()] {
    if (token.Cancelled()) return;
    tokenSource.Cancel();
    EndAction();
    callback();
  });
  const auto entry = Act();
  entry->OnComplete(finish);
  // An animation that is cut off ends without completing, so both events are needed. After a
  // normal run the second finds the token cancelled and does nothing.
  entry->OnEnd(finish);
}

void SuperheroMiniGame::Describe(Fields& fields) {
  PoppingCloudGame::Describe(fields);
  fields("water", water)("animations", animations);
  fields.Operation("SetAnimation", this, &SuperheroMiniGame::SetAnimation);
  fields.Operation("WaterFixed", this, &SuperheroMiniGame::WaterFixed);
}

void SuperheroMiniGame::OnEnable() {
  constexpr float kWaterVolume = 0.2f;
  if (std::exchange(*waterStarted, true)) return;
  audioPlayer = &GameUtility::GetAudioPlayer();
  id = audioPlayer->PlayAudioClip2D(water, kWaterVolume, true);
}

void SuperheroMiniGame::WaterFixed() {
  // An object that did not start the water has no player, and its `id` is not that of a sound it
  // started.
  if (audioPlayer) audioPlayer->StopPlayingClip(id);
  waterStarted = false;
}

void SuperheroMiniGame::SetAnimation(int index) {
  const auto& [uiSkeleton, animationName] = animations.at(index);
  uiSkeleton->Play(0, animationName, false);
}

void SuperheroTrash::Describe(Fields& fields) {
  fields("trashParent", trashParent)("trash", trash)("cap", cap)("cap2", cap2);
  fields("trashParticles", trashParticles)("capParticles", capParticles);
  fields.Operation("Activate", this, &SuperheroTrash::Activate);
}

Task<> SuperheroTrash::ThrowAll() {
  for (std::size_t i = 0; i < trash.size(); ++i) {
    // The list of particles may be shorter than the litter or have empty places.
    if (i < trashParticles.size() && trashParticles[i]) trashParticles[i]->SetActive(true);
    trash[i].DoStartTweens().position.OnComplete(Bind([this, i] { DropIn(i); }));
    // Pieces set off at 0, 200, 400 ms and so on, without waiting for the one before to drop.
    co_await Milliseconds(200);
  }
}

void SuperheroTrash::DropIn(std::size_t piece) {
  constexpr std::size_t kPieceThatStartsTheLid = 2;
  // The parent changes first, because DoEnd places the piece relative to it.
  trash[piece].target->SetParent(&*trashParent);
  trash[piece].DoEnd();
  // The third piece starts the lid, even if more are to come; with fewer than three the lid stays
  // still.
  if (piece != kPieceThatStartsTheLid) return;
  if (capParticles) capParticles->SetActive(true);
  cap.DoEndTweens().position.OnComplete(Bind([this] { cap2.DoEnd(); }));
}
