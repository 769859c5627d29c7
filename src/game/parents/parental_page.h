#pragma once

#include "engine/audio/audio_source.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer.h"
#include "engine/ui/text.h"
#include "game/core/engine.h"

/// Shows the one of the page's two layouts that suits the screen.
class ForParentsController : public Component {
 public:
  void Describe(Fields& fields) override;
  void OnButtonSwitcherPressed() {}

  Ref<Object> CanvasVerticalIphone;  ///< For a phone held upright.
  Ref<Object> CanvasHorizontalIpad;  ///< For every other screen.
  std::vector<Ref<Object>> DownloadBody;
  std::vector<Ref<Object>> DownloadMenu;

 protected:
  void OnStart() override;
};

/// One layout of the parents' page: its sections, the menu that chooses among them, and the way
/// back. It gets the clicks that nothing on the page takes, those on the menu's items among them.
class ParentalPageMenu : public Component, public ClickHandler {
 public:
  enum class MenuItems { AboutUs, Settings, Downloads, HelpCenter, MoreApps };

  void Describe(Fields& fields) override;
  void OnPointerClicked(const PointerEvent& event) override;

  void OnMenuButtonPressed() { StartRoutine(ShowShelfMenuForVerticalPhone()); }
  void OnButtonDarkLayerPressed();
  void OnBackButtonPressed();
  void OnMenuItemPressed() { MenuItemsOff(); }

  void SetActiveMenu(const Object& menuItem, Object& pageObject);
  void MenuItemsOff();
  /// The scene takes no input while the side menu slides.
  Task<> ShowShelfMenuForVerticalPhone();
  Task<> HideShelfMenuForVerticalPhone(bool withAnimation);
  void ShowDarkLayerButton();
  void HideDarkLayerButton();
  static Task<> FadeOverTime(Ref<Image> image, float opacity, float duration);

  /// The side menu. None where the menu is always in view.
  Ref<Object> menuShelf;
  Ref<Image> darkLayerButtonImage;
  Ref<Object> pageAboutUs, pageSettings, pageDownloads, pageHelpCenter, pageMoreApps;
  /// Each has its label on a child named "Text".
  Ref<Object> buttonAboutUs, buttonSettings, buttonDownloads, buttonHelpCenter, buttonMoreApps;
  Asset<AudioClip> clickSound;

 protected:
  void OnStart() override;
  void OnDestroy() override;

 private:
  Task<> SlideTo(float x);

  /// The sections that are on offer; the two lists run side by side.
  std::vector<Ref<Object>> menuObjects;
  std::vector<Ref<Object>> pageObjects;
  Ref<AudioSource> audioSource;
};

/// Shows its object's image behind the menu item that is chosen, which is the one in bold.
class ChosenItemMark : public Component {
 public:
  void Describe(Fields& fields) override { fields("label", label); }

  Ref<Text> label;

 protected:
  void OnLayout() override { object().Get<Image>().SetEnabled(label->bold); }
};

/// A paragraph that a tap on its heading opens and closes.
class CollapsableMenu : public Component {
 public:
  void Describe(Fields& fields) override;
  void OnCollapsableMenuPressed();

  Ref<Object> colapsableText;
  Ref<Object> arrowTextShown;
  Ref<Object> arrowTextHidden;

 protected:
  void OnStart() override;

 private:
  void Show(bool shown);

  Asset<AudioClip> clickSound;
  Ref<AudioSource> audioSource;
};
