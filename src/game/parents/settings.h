#pragma once

#include "engine/ui/image.h"
#include "engine/ui/pointer.h"
#include "engine/ui/text.h"
#include "game/core/engine.h"

/// The Settings section: a main view and the list of languages, whose entries' clicks it takes.
class SettingsController : public Component, public ClickHandler {
 public:
  SettingsController();
  void Describe(Fields& fields) override;
  void OnPointerClicked(const PointerEvent& event) override;

  /// Makes the music follow the switch, which has been flipped by then.
  void OnBackgroundControllerPressed();
  void OnChooseLangOptionChosen() { ShowLanguages(true); }
  void OnBackBtnPressed() { ShowLanguages(false); }
  /// The device's notification settings for this app.
  void OpenSettings();

  Ref<Object> bgMusicButtonSwitcher;
  Ref<Object> languageContent;
  Ref<Object> textLanguageTemplate;
  Ref<Object> languageScrollView;
  Ref<Object> mainSettingsScroll;
  Ref<Text> languageChosenText;
  std::vector<std::string> allLanguages;

 protected:
  void OnStart() override;

 private:
  void ShowLanguages(bool shown);
  void NameLanguage(const std::string& name);
};

/// The music's slider, on its background.
class ButtonSwitcher : public Component {
 public:
  void Describe(Fields& fields) override;
  void OnButtonSwitcherPressed();
  void MoveTheSwitcher(bool switcherOn);

  /// The knob. The scene puts it at either end of its travel.
  Ref<Object> switcher;
  Ref<Image> switcherBg;
  bool isSwitcherOn = true;
  Routine switchingRoutine;
  Routine switchingColorRoutine;

 protected:
  void OnStart() override;

 private:
  Vec2 switcherOnPosition{0};
};
