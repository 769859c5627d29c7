#pragma once

#include "game/core/engine.h"

namespace Velmora::tessel_utils::BackButton {

/// The one reader of the device's back key. It lives for the whole run, and passes a press on
/// unless the last was too recent, the scene takes no input, or the scene is being left (see
/// `SceneTransition::IsChangingScene`).
class EscapeButtonClickHandler : public Component {
 public:
  /// Both take `{this, &Class::Method}`.
  static void Subscribe(Listener<> callback) { OnBackButtonClicked += std::move(callback); }
  static void Unsubscribe(const Listener<>& callback) { OnBackButtonClicked -= callback; }

 protected:
  void OnCreate() override;
  void OnUpdate() override;

 private:
  /// Seconds. Longer than a panel's slide, so that the next press finds it at rest.
  static constexpr float FrameDelta = 0.6f;
  static inline Static<float> _frameCounter;
  static inline Static<Ref<EscapeButtonClickHandler>> _instance;
  static inline StaticEvent<> OnBackButtonClicked;
};

}  // namespace Velmora::tessel_utils::BackButton
