/*
 * Runs the parents' page: one component picks the layout, one switches its sections, and one folds
 * single paragraphs. In the menu component a click is matched against a list of items, and the
 * page at the same index is shown while the others go off. Where there is a side menu, it slides
 * in over a dark layer and leaves again on a click. The chosen item is recorded only as bold type
 * on its label, from which the mark behind it takes its state.
 */
#include "game/parents/parental_page.h"

#include "game/core/actions.h"
#include "game/core/back_key.h"
#include "game/core/parental_gate.h"
#include "game/core/scene_transition.h"
#include "game/core/screen_utils.h"
#include "game/core/tree_checks.h"

using namespace TesselUtils;
using Velmora::tessel_utils::BackButton::EscapeButtonClickHandler;

LUMO_COMPONENT(ForParentsController);
LUMO_COMPONENT(ParentalPageMenu);
LUMO_COMPONENT(ChosenItemMark);
LUMO_COMPONENT(CollapsableMenu);

namespace {

constexpr float kSlideSeconds = 0.3f;
constexpr float kFadeSeconds = 0.2f;
// About 0.12, where 1 is opaque.
constexpr float kDarkLayerAlpha = 30.0f / 255;

Text& LabelOf(const Object& menuItem) { return menuItem.Child("Text").Get<Text>(); }

}  // namespace

void ForParentsController::Describe(Fields& fields) {
  fields("CanvasVerticalIphone", CanvasVerticalIphone)("CanvasHorizontalIpad",
                                                       CanvasHorizontalIpad);
  fields("DownloadBody", DownloadBody)("DownloadMenu", DownloadMenu);
  fields.Operation("OnButtonSwitcherPressed", this, &ForParentsController::OnButtonSwitcherPressed);
}

// Both layouts go off first, so it doesn't matter which of them the scene was saved with. An iPad
// gets the horizontal one even when held upright, since either test is enough.
void ForParentsController::OnStart() {
  CanvasVerticalIphone->SetActive(false);
  CanvasHorizontalIpad->SetActive(false);
  const bool wide = DeviceInfo::IsIpad() || DeviceInfo::IsDeviceLandscape();
  (wide ? CanvasHorizontalIpad : CanvasVerticalIphone)->SetActive(true);
}

void ParentalPageMenu::Describe(Fields& fields) {
  fields("menuShelf", menuShelf)("darkLayerButtonImage", darkLayerButtonImage);
  fields("pageAboutUs", pageAboutUs)("buttonAboutUs", buttonAboutUs);
  fields("pageSettings", pageSettings)("buttonSettings", buttonSettings);
  fields("pageDownloads", pageDownloads)("buttonDownloads", buttonDownloads);
  fields("pageHelpCenter", pageHelpCenter)("buttonHelpCenter", buttonHelpCenter);
  fields("pageMoreApps", pageMoreApps)("buttonMoreApps", buttonMoreApps);
  fields("clickSound", clickSound);
  // Gives the first fault found, or an empty text for none. A button left unset is passed over,
  // but one that is set needs its label, because LabelOf takes the child without testing for it.
  fields.Check([this]() -> std::string {
    for (const auto& button :
         {buttonAboutUs, buttonSettings, buttonDownloads, buttonHelpCenter, buttonMoreApps}) {
      if (!button) continue;
      if (std::string wrong = CheckChild<Text>(*button, "Text", "its label"); !wrong.empty()) {
        return wrong;
      }
    }
    return {};
  });
  fields.Operation("OnMenuButtonPressed", this, &ParentalPageMenu::OnMenuButtonPressed);
  fields.Operation("OnButtonDarkLayerPressed", this, &ParentalPageMenu::OnButtonDarkLayerPressed);
  fields.Operation("OnBackButtonPressed", this, &ParentalPageMenu::OnBackButtonPressed);
  fields.Operation("OnMenuItemPressed", this, &ParentalPageMenu::OnMenuItemPressed);
}

// The lists have to be filled before SetActiveMenu, which walks them to set the bold labels and
// the visible page. Their order matters as well: the item at index 1 opens the page at index 1. A
// section left out of them is switched off here, both button and page.
void ParentalPageMenu::OnStart() {
  audioSource = object().FindOrAdd<AudioSource>();
  if (menuShelf) StartRoutine(HideShelfMenuForVerticalPhone(false));
  menuObjects = {buttonAboutUs, buttonSettings, buttonHelpCenter};
  pageObjects = {pageAboutUs, pageSettings, pageHelpCenter};
  for (const Ref<Object>& unused : {buttonDownloads, buttonMoreApps, pageDownloads, pageMoreApps}) {
    if (unused) unused->SetActive(false);
  }
  SetActiveMenu(*buttonAboutUs, *pageAboutUs);
  EscapeButtonClickHandler::Subscribe({this, &ParentalPageMenu::OnBackButtonPressed});
}

void ParentalPageMenu::OnDestroy() {
  // Names the same object and method as the subscription in OnStart, so that the back key no
  // longer calls a page that is gone.
  EscapeButtonClickHandler::Unsubscribe({this, &ParentalPageMenu::OnBackButtonPressed});
}

void ParentalPageMenu::OnPointerClicked(const PointerEvent& event) {
  // Comes before the search for an item, so a click that hits none of them still puts the side
  // menu away.
  if (menuShelf) StartRoutine(HideShelfMenuForVerticalPhone(true));
  for (std::size_t i = 0; i < menuObjects.size(); ++i) {
    if (event.over.Get() != menuObjects[i].Get()) continue;
    audioSource->PlayOnce(clickSound);
    SetActiveMenu(*menuObjects[i], *pageObjects[i]);
  }
}

void ParentalPageMenu::OnButtonDarkLayerPressed() {
  audioSource->PlayOnce(clickSound);
  StartRoutine(HideShelfMenuForVerticalPhone(true));
}

void ParentalPageMenu::OnBackButtonPressed() {
  audioSource->PlayOnce(clickSound);
  SceneTransition& transition = SceneTransition::_instance();
  StartRoutine(transition.LoadSceneAsyncWithTransition(transition.previouSceneName, 1));
}

// Both arguments are compared by identity with the lists' entries. An object that is not in them
// would leave every label plain or every listed page hidden.
void ParentalPageMenu::SetActiveMenu(const Object& menuItem, Object& pageObject) {
  for (const Ref<Object>& item : menuObjects) LabelOf(*item).bold = item.Get() == &menuItem;
  for (const Ref<Object>& page : pageObjects) page->SetActive(page.Get() == &pageObject);
  pageObject.SetSiblingIndex(pageObject.Parent()->ChildCount());
}

void ParentalPageMenu::MenuItemsOff() {
  for (const Ref<Object>& item : menuObjects) LabelOf(*item).bold = false;
}

Task<> ParentalPageMenu::ShowShelfMenuForVerticalPhone() {
  audioSource->PlayOnce(clickSound);
  ShowDarkLayerButton();
  co_await SlideTo(0);
}

Task<> ParentalPageMenu::HideShelfMenuForVerticalPhone(bool withAnimation) {
  // The menu's own width to the left of its place in view: a width of 600 gives -600, and
  // SlideTo(0) brings it back.
  const float outOfView = -menuShelf->sizeDelta.x;
  // Comes before the slide, so that the layer fades while the menu moves instead of after it.
  HideDarkLayerButton();
  if (withAnimation) {
    co_await SlideTo(outOfView);
  } else {
    menuShelf->anchoredPosition = {outOfView, 0, 0};
  }
}

// The tween isn't awaited itself. The wait uses the same constant, so input comes back as the
// slide ends; a change to one duration must reach the other.
Task<> ParentalPageMenu::SlideTo(float x) {
  SetInputEnabled(false);
  TweenAnchoredPosition(*menuShelf, Vec2(x, 0), kSlideSeconds);
  co_await Seconds(kSlideSeconds);
  SetInputEnabled(true);
}

void ParentalPageMenu::ShowDarkLayerButton() {
  StartRoutine(FadeOverTime(darkLayerButtonImage, kDarkLayerAlpha, kFadeSeconds));
  // Takes effect at once, while the fade is still running, so the layer can be tapped before it
  // has reached its full darkness.
  darkLayerButtonImage->takesTouches = true;
}

void ParentalPageMenu::HideDarkLayerButton() {
  StartRoutine(FadeOverTime(darkLayerButtonImage, 0, kFadeSeconds));
  darkLayerButtonImage->takesTouches = false;
}

Task<> ParentalPageMenu::FadeOverTime(Ref<Image> image, float opacity, float duration) {
  return Actions::FadeOverTime(std::move(image), opacity, duration);
}

void CollapsableMenu::Describe(Fields& fields) {
  fields("colapsableText", colapsableText);
  fields("arrowTextShown", arrowTextShown)("arrowTextHidden", arrowTextHidden);
  fields.Operation("OnCollapsableMenuPressed", this, &CollapsableMenu::OnCollapsableMenuPressed);
}

// The paragraph starts closed, whatever state the scene was saved in.
void CollapsableMenu::OnStart() {
  clickSound = Load<AudioClip>("sounds/click");
  audioSource = object().Add<AudioSource>();
  Show(false);
}

void CollapsableMenu::OnCollapsableMenuPressed() {
  audioSource->PlayOnce(clickSound);
  // The text object's own active flag is the only record of the state, so there is no second one
  // to keep in step.
  Show(!colapsableText->ActiveSelf());
}

// The two arrows are opposites: with false, the text and its "shown" arrow go off and the "hidden"
// arrow comes on.
void CollapsableMenu::Show(bool shown) {
  colapsableText->SetActive(shown);
  arrowTextShown->SetActive(shown);
  arrowTextHidden->SetActive(!shown);
}
