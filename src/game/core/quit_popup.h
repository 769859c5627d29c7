#pragma once

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/core/engine.h"

namespace Velmora::tessel_utils::QuitGameScreen {

/// The panel that asks whether to leave the app, which is the only way out of it.
class QuitGamePopup : public Component {
 public:
  /// The first one still alive, or none.
  static QuitGamePopup* Instance() { return _instance->Get(); }

  void Describe(Fields& fields) override;
  /// True from the end of the slide in to the end of the slide out.
  bool IsPopupShowed() const { return _isPopupShowed; }
  void ShowPopup();
  void HidePopup();
  void OnAcceptClick();

  Ref<Button> acceptButton;
  Ref<Button> declineButton;
  /// Its object carries the canvas through which the popup takes touches.
  Ref<Image> blackout;

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;

 private:
  Object& _rectTransform() const { return object(); }
  void Slide(bool in);
  /// Once its pages are on the screen.
  Task<> SlideIn();

  Routine slidingIn_;
  static inline Static<Ref<QuitGamePopup>> _instance;
  bool _isPopupShowed = false;
};

}  // namespace Velmora::tessel_utils::QuitGameScreen

namespace Velmora::tessel_utils::QuitGameTitle {

/// Writes the popup's question on its text, in the current language.
class QuitGameTitle : public Component {
 public:
  static std::string GetDefaultLanguageQuitTitle();

  void Describe(Fields& fields) override {
    fields("fontGeneral", fontGeneral)("fontThai", fontThai);
  }

  std::string fontGeneral;
  std::string fontThai;

 protected:
  void OnStart() override;

 private:
  /// By language code.
  static const std::map<std::string, std::string> quitGameLocalization;
};

}  // namespace Velmora::tessel_utils::QuitGameTitle
