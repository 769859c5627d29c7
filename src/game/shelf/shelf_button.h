#pragma once

#include "engine/ui/image.h"
#include "game/core/audio_interfaces.h"
#include "game/shelf/shelf_data.h"

/// The menu's shelf button. It waits below the screen's edge until the shelf has something to
/// offer, and then slides up with the leading app's icon.
class ShelfCanvasController : public Component {
 public:
  /// The one that started last.
  static inline Static<Ref<ShelfCanvasController>> instance;

  void Describe(Fields& fields) override;
  void HideShelf();
  void OnShelfButtonPressed();

  /// Has the children "Image", for the icon, and "badge".
  Ref<Object> shelfButton;
  Ref<Image> badge;
  bool badgeShown = false;
  float timer = kPollSeconds;  ///< Until the next poll.

 protected:
  void OnStart() override;
  void OnUpdate() override;
  virtual void ChangeSceneWithTransition(const std::string& sceneName);

  std::shared_ptr<TesselUtils::SoundManager::Audio::IAudioPlayer> audioController;
  Asset<AudioClip> clickSound;

 private:
  static constexpr float kPollSeconds = 3;

  void CheckForShelf();
  Task<> ShowShelf(TesselUtils::Shelf::ShelfData::App app);
  void SlideTo(float y);
  void OnParentalGateFailed() {}

  Asset<AudioClip> badgeSound;
};
