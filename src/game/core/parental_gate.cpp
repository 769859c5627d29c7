/*
 * Asks for a four-digit year of birth on a sliding panel and answers through the opener's
 * callbacks. ShowParentalGate stores the callbacks and starts the slide in; OnNumberPressed then
 * fills the cells from the left, and the fourth digit starts OnAllCellsFilled, which runs Accept
 * or Refuse. Both end in HideParentalGate, as does the close button, and EndOpening finishes once
 * the fade is over. While isClosingPopup is set in between, new digits are ignored.
 */
#include "game/core/parental_gate.h"

#include "engine/services/localisation.h"
#include "engine/services/services.h"
#include "engine/ui/pointer.h"
#include "engine/ui/view.h"
#include "game/core/back_key.h"
#include "game/core/layout_components.h"
#include "game/core/tree_checks.h"

namespace TesselUtils {

using Velmora::tessel_utils::BackButton::EscapeButtonClickHandler;

LUMO_COMPONENT(ParentalGate);
LUMO_COMPONENT(HiddenByParentalGate);

namespace {

constexpr int kDigits = 4;
constexpr float kSlideSeconds = 0.5f;
constexpr float kDigitSeconds = 0.15f;
constexpr float kStepSeconds = 0.1f;  ///< One step of a pulse or a shake.

// The last step goes back to where the digit stood, so no offset is left: from x 40 it moves to
// 50, 30 and 40, in 0.1 s each.
void Shake(Object& digit) {
  constexpr float kReach = 10;
  const float rest = digit.anchoredPosition.x;
  const Tween shake = Tween::Sequence(digit);
  for (const float x : {rest + kReach, rest - kReach, rest}) {
    shake.Append(TweenAnchoredX(digit, x, kStepSeconds));
  }
}

}  // namespace

void SetInputEnabled(bool enabled) {
  if (Object* events = FindObject("EventSystem")) events->Get<EventSystem>().SetEnabled(enabled);
}

std::optional<std::string> ParentalGate::FirstLetterToUpper(std::optional<std::string> str) {
  if (str) str->replace(0, 1, ToUpper(str->substr(0, 1)));
  return str;
}

int ParentalGate::ConvertedYear(std::time_t dateTime) {
  // Integer division drops the remainder twice: 1700000000 s is 19675 days, and 19675 / 365 gives
  // 53.
  return static_cast<int>(dateTime / (24 * 60 * 60) / 365);
}

std::tm ParentalGate::UnixTimeStampToDateTime(double unixTimeStamp) {
  // The floor keeps times before 1970 in order: -0.5 becomes second -1, where a bare cast would
  // give 0.
  const auto seconds = static_cast<std::time_t>(std::floor(unixTimeStamp));
  std::tm local{};
  localtime_r(&seconds, &local);
  return local;
}

void ParentalGate::Describe(Fields& fields) {
  fields("listOfCells", listOfCells)("exitDarkLayer", exitDarkLayer)("Shelf", Shelf);
  fields("wrongSound", wrongSound)("rightSound", rightSound);
  fields("clickSound", clickSound)("numberSound", numberSound);
  fields("parentalGateTitle", parentalGateTitle)("allNumbers_0_9", allNumbers_0_9);
  fields("lowerAgeBound", lowerAgeBound)("upperAgeBound", upperAgeBound);
  fields.Check([this]() -> std::string {
    for (const Ref<Object>& cell : listOfCells) {
      std::string wrong = CheckChild<Image>(*cell, 0, "the digit");
      if (!wrong.empty()) return wrong;
    }
    return {};
  });
  fields.Operation("OnNumberPressed", this, &ParentalGate::OnNumberPressed);
  fields.Operation("OnClearButtonPressed", this, &ParentalGate::OnClearButtonPressed);
  fields.Operation("OnAllClearButtonPressed", this, &ParentalGate::OnAllClearButtonPressed);
  fields.Operation("OnCloseButtonPressed", this, &ParentalGate::OnCloseButtonPressed);
}

void ParentalGate::OnCreate() {
  TheLocalisation().LanguageChanged += {this, &ParentalGate::OnLocalize};
  // The position is the digit, so the sprites have to be listed from 0 upwards; ShowDigit looks
  // them up by that number.
  for (int i = 0; i < std::ssize(allNumbers_0_9); ++i) allNumbersDict[i] = allNumbers_0_9[i];
  EscapeButtonClickHandler::Subscribe({this, &ParentalGate::OnCloseButtonPressed});
}

void ParentalGate::OnStart() {
  audioSource = object().Add<AudioSource>();
  OnAllClearButtonPressed();
  _instance = this;
  FitCanvasToShorterSide::Fit(object().Get<Canvas>());
  Shelf->scale = {0.8f, 0.8f, 1};
  LoadTitle();
}

void ParentalGate::OnDestroy() {
  TheLocalisation().LanguageChanged -= {this, &ParentalGate::OnLocalize};
  EscapeButtonClickHandler::Unsubscribe({this, &ParentalGate::OnCloseButtonPressed});
  // An opener and its gate would otherwise keep each other in memory.
  _onSuccessCallback = _onFailureCallback = nullptr;
}

void ParentalGate::OnLocalize() {
  if (Running() && !TheLocalisation().CurrentLanguage().empty()) LoadTitle();
}

void ParentalGate::LoadTitle() {
  const std::string path = TheLocalisation().CurrentLanguage() + "/parental_gate_title";
  Log(path);
  const Asset<Sprite> title = TryLoad<Sprite>(path);
  parentalGateTitle->sprite = title ? title : Load<Sprite>("English/parental_gate_title");
}

Tween ParentalGate::Slide(float y, Ease ease, float alpha) {
  CanvasGroup& group = object().FindOrAdd<CanvasGroup>();
  // An opening can reverse a closing halfway, and the tweens left from it would pull the same
  // panel and alpha the other way.
  KillTweens(*Shelf);
  KillTweens(group);
  TweenAnchoredY(*Shelf, y, kSlideSeconds).SetEase(ease);
  return TweenAlpha(group, alpha, kSlideSeconds);
}

void ParentalGate::ShowParentalGate(_CalbackOnSuccess calbackOnSuccess,
                                    _CalbackOnFailure onFailureCallback) {
  // An opening that is still sliding out is finished first, while its failure flag and callback
  // are in place; the lines below overwrite both.
  if (isPopupShown && isClosingPopup) EndOpening();
  isfailedParentalGate = isClosingPopup = false;
  isPopupShown = true;
  _onSuccessCallback = std::move(calbackOnSuccess);
  _onFailureCallback = std::move(onFailureCallback);
  object().FindOrAdd<CanvasGroup>().takesTouches = true;
  slidingIn.Stop();
  // Its pages are left out of memory while it is out of sight, and it is never seen without them.
  slidingIn = StartRoutine(SlideIn());
}

Task<> ParentalGate::SlideIn() {
  std::vector<Ref<Object>> panel{object()};
  co_await PagesOnScreen(std::move(panel));
  Slide(0, Ease::OutBack, 1).OnComplete(Bind([this] {
    exitDarkLayer->Get<Image>().takesTouches = true;
  }));
}

void ParentalGate::HideParentalGate() {
  // A gate closed while it still waits for its pages would otherwise slide in afterwards.
  slidingIn.Stop();
  isClosingPopup = true;
  Slide(-ScreenPixels().y, Ease::InBack, 0).OnComplete(Bind([this] { EndOpening(); }));
  OnAllClearButtonPressed();
}

// The callback is moved out of its member before it runs, so if it opens the gate again, the
// callback stored by that opening is not wiped. After a success the flag is false and the failure
// callback is not run.
void ParentalGate::EndOpening() {
  isPopupShown = false;
  exitDarkLayer->Get<Image>().takesTouches = false;
  object().Get<CanvasGroup>().takesTouches = false;
  if (isfailedParentalGate) std::exchange(_onFailureCallback, nullptr)();
}

Object& ParentalGate::ShowDigit(int cell, int number) {
  Image& digit = listOfCells.at(cell)->Child(0).Get<Image>();
  digit.SetEnabled(true);
  digit.sprite = allNumbersDict.at(number);
  return digit.object();
}

void ParentalGate::OnNumberPressed(int number) {
  // A key hit while the gate slides out would wait in its cell for the next opening.
  if (currentCellToFill >= kDigits || isClosingPopup) return;
  audioSource->PlayOnce(numberSound);
  listOfNumbers.push_back(number);
  Object& digit = ShowDigit(currentCellToFill++, number);
  digit.scale = Vec3(0);
  allActiveNumbersInCells.push_back(digit);
  TweenScale(digit, 1, kDigitSeconds);
  if (currentCellToFill == kDigits) StartRoutine(OnAllCellsFilled());
}

void ParentalGate::OnClearButtonPressed() {
  if (currentCellToFill >= kDigits || currentCellToFill == 0) return;
  audioSource->PlayOnce(clickSound);
  // The count goes down first and so names the last filled cell: with 3 digits typed, cell 2
  // shrinks. Its number is read before pop_back removes it.
  TweenScale(ShowDigit(--currentCellToFill, listOfNumbers.back()), 0, kDigitSeconds);
  allActiveNumbersInCells.pop_back();
  listOfNumbers.pop_back();
}

void ParentalGate::OnAllClearButtonPressed() {
  if (currentCellToFill > 0) {
    for (const Ref<Object>& cell : listOfCells) {
      for (Object* child : cell->Children()) {
        child->Get<Image>().SetEnabled(false);
        child->scale = Vec3(0);
      }
    }
  }
  listOfNumbers.clear();
  allActiveNumbersInCells.clear();
  currentCellToFill = 0;
}

void ParentalGate::OnCloseButtonPressed() {
  // The back key is subscribed from OnCreate to OnDestroy, so it arrives with the gate hidden too,
  // hence the first test. The second keeps a closing from being started twice.
  if (!isPopupShown || isClosingPopup) return;
  audioSource->PlayOnce(clickSound);
  isfailedParentalGate = true;
  HideParentalGate();
}

// The digits 1, 9, 9, 0 build up 1, 19, 199, 1990. With 53 years since 1970 the age is 2023 - 1990
// = 33, which passes. At the default bounds 2005 gives 18 and passes, while 1923 gives 100 and
// fails.
bool ParentalGate::EntryPasses() const {
  int year = 0;
  for (const int digit : listOfNumbers) year = year * 10 + digit;
  const int age = 1970 + ConvertedYear(UnixMilliseconds() / 1000) - year;
  return age >= lowerAgeBound && age < upperAgeBound;
}

Task<> ParentalGate::OnAllCellsFilled() {
  SetInputEnabled(false);
  co_await Seconds(0.5f);
  Task<> answer = EntryPasses() ? Accept() : Refuse();
  co_await answer;
  SetInputEnabled(true);
}

Task<> ParentalGate::Accept() {
  audioSource->PlayOnce(rightSound);
  // The loop waits at each digit, so it walks a copy that clearing the list cannot disturb. The
  // shrink is not awaited and overlaps the next swell.
  const std::vector<Ref<Object>> digits = allActiveNumbersInCells;
  for (const Ref<Object>& digit : digits) {
    const Tween swell = TweenScale(*digit, 1.1f, kStepSeconds);
    co_await swell;
    TweenScale(*digit, 1, kStepSeconds);
  }
  co_await Seconds(1);
  HideParentalGate();
  std::exchange(_onSuccessCallback, nullptr)();
}

Task<> ParentalGate::Refuse() {
  audioSource->PlayOnce(wrongSound);
  for (const Ref<Object>& digit : allActiveNumbersInCells) Shake(*digit);
  co_await Seconds(1);
  isfailedParentalGate = true;
  HideParentalGate();
}

void HiddenByParentalGate::OnCreate() { group = object().FindOrAdd<CanvasGroup>(); }

void HiddenByParentalGate::OnLayout() {
  // This is the group that Slide fades: a gate at alpha 0.3 leaves 0.7 here.
  group->alpha = 1 - gate->object().FindOrAdd<CanvasGroup>().alpha;
}

}  // namespace TesselUtils
