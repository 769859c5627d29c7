/*
 * Polls the shelf's data until it may be shown and has a badge, then loads the leading app's icon
 * and slides the button up. CheckForShelf runs at the start and then about every three seconds,
 * until badgeShown stops the polling. A press plays a click and opens the parental gate, and
 * passing the gate leads to the shelf's scene.
 */
#include "game/shelf/shelf_button.h"

#include "engine/audio/audio_source.h"
#include "game/core/audio_controller.h"
#include "game/core/parental_gate.h"
#include "game/core/scene_transition.h"
#include "game/core/screen_utils.h"
#include "game/core/sound_effect.h"
#include "game/shelf/shelf_cache.h"

using namespace TesselUtils;
using Shelf::ShelfData;
using SoundManager::Audio::AudioManager;
using SoundManager::Audio::SoundEffect;

LUMO_COMPONENT(ShelfCanvasController);

void ShelfCanvasController::Describe(Fields& fields) {
  fields("shelfButton", shelfButton)("badge", badge);
  fields.Operation("OnShelfButtonPressed", this, &ShelfCanvasController::OnShelfButtonPressed);
  fields.Operation("HideShelf", this, &ShelfCanvasController::HideShelf);
}

void ShelfCanvasController::OnStart() {
  object().Child("Text").SetActive(false);
  instance = this;
  CheckForShelf();
  audioController = AudioManager::ControllerOrNew();
  clickSound = Load<AudioClip>("click");
  if (*ShelfData::badgeSprite) badge->sprite = *ShelfData::badgeSprite;
}

void ShelfCanvasController::OnUpdate() {
  if (badgeShown) return;
  timer -= FrameTime();
  if (timer >= 0) return;
  timer = kPollSeconds;
  CheckForShelf();
}

void ShelfCanvasController::CheckForShelf() {
  // The poll goes on without a service, since the flag and the badge it reads are static.
  if (const Ref<ShelfData> service = *ShelfData::_instance) service->CheckToShowShelf();
  if (!*ShelfData::canShowShelf) return;
  if (!*ShelfData::badgeSprite) {
    // Allowed to show but still without a badge: the downloads count as incomplete, and the next
    // poll looks again.
    ShelfData::isAllShelfItemsDownloaded = false;
    return;
  }
  badge->sprite = *ShelfData::badgeSprite;
  // Set before the icon loads, so that no later poll starts a second ShowShelf while the first is
  // waiting.
  badgeShown = true;
  shelfButton->scale = Vec3(Vec2(DeviceInfo::IsIpad() ? 0.7f : 0.82f), 0);
  // One button height below its place at 0: a height of 300 starts it at -300.
  shelfButton->anchoredPosition = {0, -shelfButton->Size().y, 0};

  const ShelfData::Apps& rotated = ShelfData::ShelfRotationLogic();
  if (!rotated.empty()) StartRoutine(ShowShelf(rotated.front()));
}

Task<> ShelfCanvasController::ShowShelf(ShelfData::App app) {
  using Shelf::ShelfCache;
  // Kept at the size of its place here; the shelf's screens decode their own.
  const Asset<Sprite> icon = co_await ShelfCache::LoadSprite(
      app->bundleId + "-icon.png",
      ShelfCache::PixelsOnThisScreen(shelfButton->Child("Image").Size(), ShelfCache::kIconPixels));
  // Without an icon the button stays below the edge and makes no sound.
  if (!icon) co_return;
  shelfButton->Child("Image").Get<Image>().sprite = icon;
  co_await Seconds(0.5f);
  shelfButton->FindOrAdd<AudioSource>().PlayOnce(Load<AudioClip>("badge"));
  SlideTo(0);
}

// Goes down by the height of the badge, not of the whole button.
void ShelfCanvasController::HideShelf() { SlideTo(-shelfButton->Child("badge").Size().y); }

void ShelfCanvasController::SlideTo(float y) {
  // Ends a slide that is still running, or two would pull at the same position.
  KillTweens(*shelfButton);
  TweenAnchoredPosition(*shelfButton, Vec2(0, y), 0.5f).SetEase(Ease::OutSine);
}

void ShelfCanvasController::OnShelfButtonPressed() {
  SoundEffect::PlaySound(*audioController, clickSound, 1, false);
  (*ParentalGate::_instance)
      ->ShowParentalGate(Bind([this] { ChangeSceneWithTransition("ShelfScene"); }),
                         Bind([this] { OnParentalGateFailed(); }));
}

void ShelfCanvasController::ChangeSceneWithTransition(const std::string& sceneName) {
  StartRoutine(SceneTransition::_instance().LoadSceneAsyncWithTransition(sceneName, 1));
}
