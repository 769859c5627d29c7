/*
 * Runs the settings view: the choice of language and the music switch. The language list is built
 * once at the start from a template, and a click on an entry sets the language, renames the label
 * and returns to the main view. The switch keeps its own state and moves its knob; the music
 * follows in a separate operation that reads that state, so the flip has to come first.
 */
#include "game/parents/settings.h"

#include <algorithm>

#include "engine/services/localisation.h"
#include "engine/services/services.h"
#include "game/core/background_music.h"
#include "game/core/native_bindings.h"

using TesselUtils::SoundManager::Audio::BackgroundMusic;

LUMO_COMPONENT(SettingsController);
LUMO_COMPONENT(ButtonSwitcher);

SettingsController::SettingsController() {
  for (const Language& each : Localisation::Languages()) allLanguages.emplace_back(each.name);
}

void SettingsController::Describe(Fields& fields) {
  fields("bgMusicButtonSwitcher", bgMusicButtonSwitcher)("languageContent", languageContent);
  fields("textLanguageTemplate", textLanguageTemplate)("languageScrollView", languageScrollView);
  fields("mainSettingsScroll", mainSettingsScroll)("languageChosenText", languageChosenText);
  fields("allLanguages", allLanguages);
  using Self = SettingsController;
  fields.Operation("OnBackgroundControllerPressed", this, &Self::OnBackgroundControllerPressed);
  fields.Operation("OnChooseLangOptionChosen", this, &Self::OnChooseLangOptionChosen);
  fields.Operation("OnBackBtnPressed", this, &Self::OnBackBtnPressed);
  fields.Operation("OpenSettings", this, &Self::OpenSettings);
}

void SettingsController::OnStart() {
  NameLanguage(TheLocalisation().CurrentLanguage());
  for (const std::string& name : allLanguages) {
    Object& entry = Instantiate(*textLanguageTemplate, languageContent.Get());
    entry.scale = Vec3(1);
    // The entry carries both forms of the name: "french" on the object, for the localisation
    // service, and "French" in its text, for the reader and for matching clicks.
    entry.name = ToLower(name);
    entry.Get<Text>().text = name;
  }
}

void SettingsController::OnPointerClicked(const PointerEvent& event) {
  const Text* label = event.over ? event.over->Find<Text>() : nullptr;
  // Clicks on anything else arrive here too. Only an object whose text is exactly one of the
  // listed names counts as an entry.
  if (!label || std::ranges::find(allLanguages, label->text) == allLanguages.end()) return;
  TheLocalisation().SetCurrentLanguage(event.over->name);
  NameLanguage(label->text);
  ShowLanguages(false);
}

void SettingsController::OnBackgroundControllerPressed() {
  // A switch that is on must unmute, hence the negation: flipped to off, it passes true.
  BackgroundMusic::MuteBackgroundMusic(!bgMusicButtonSwitcher->Get<ButtonSwitcher>().isSwitcherOn);
}

void SettingsController::OpenSettings() { MyNativeBindings::OpenNotificationIntent(); }

void SettingsController::ShowLanguages(bool shown) {
  languageScrollView->SetActive(shown);
  mainSettingsScroll->SetActive(!shown);
}

// In English whatever the language, so that whoever chose the wrong one finds the way back.
void SettingsController::NameLanguage(const std::string& name) {
  languageChosenText->text = "Language: <color=#ACA9BA>" + name + "</color>";
}

void ButtonSwitcher::Describe(Fields& fields) {
  fields("switcher", switcher)("isSwitcherOn", isSwitcherOn);
  fields.Operation("OnButtonSwitcherPressed", this, &ButtonSwitcher::OnButtonSwitcherPressed);
  fields.Operation("MoveTheSwitcher", this, &ButtonSwitcher::MoveTheSwitcher);
}

// The background and the knob's place must be stored before the first move, which uses both. The
// music's actual state replaces whatever the scene set for isSwitcherOn.
void ButtonSwitcher::OnStart() {
  switcherBg = object().Get<Image>();
  switcherOnPosition = switcher->anchoredPosition;
  isSwitcherOn = !BackgroundMusic::IsBackgroundMusicMuted();
  MoveTheSwitcher(isSwitcherOn);
}

void ButtonSwitcher::OnButtonSwitcherPressed() {
  isSwitcherOn = !isSwitcherOn;
  MoveTheSwitcher(isSwitcherOn);
}

void ButtonSwitcher::MoveTheSwitcher(bool switcherOn) {
  constexpr float kSeconds = 0.1f;
  // The absolute value lets the knob start at either end: from x = -24 or x = 24 the travel is 24,
  // so on is 24 and off is -24.
  const float travel = std::abs(switcherOnPosition.x);
  const Vec2 place(switcherOn ? travel : -travel, switcherOnPosition.y);
  const Color color = switcherOn ? Color(123, 115, 164, 255) : Color(221, 219, 230, 255);
  // Ends a move still under way, so that after two quick presses the older tween doesn't pull the
  // knob against the newer one. The same holds for the colour below.
  KillTweens(*switcher);
  TweenAnchoredPosition(*switcher, place, kSeconds);
  KillTweens(*switcherBg);
  TweenColor(*switcherBg, color / 255.0f, kSeconds);
}
