/*
 * Slides in the question whether to leave the app and writes it in the current language. ShowPopup
 * makes the blackout's canvas take touches and starts SlideIn, which waits for the pages and calls
 * Slide; HidePopup, which the back key also calls, slides the panel out. Both calls are judged by
 * _isPopupShowed, which changes when a fade ends. The title component fills its text once, at its
 * start.
 */
#include "game/core/quit_popup.h"

#include "engine/app.h"
#include "engine/services/localisation.h"
#include "engine/services/services.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "engine/ui/view.h"
#include "game/core/back_key.h"
#include "game/core/screen_utils.h"

namespace Velmora::tessel_utils::QuitGameScreen {

using BackButton::EscapeButtonClickHandler;

LUMO_COMPONENT(QuitGamePopup);

void QuitGamePopup::Describe(Fields& fields) {
  fields("acceptButton", acceptButton)("declineButton", declineButton)("blackout", blackout);
  fields.Operation("HidePopup", this, &QuitGamePopup::HidePopup);
  fields.Operation("OnAcceptClick", this, &QuitGamePopup::OnAcceptClick);
}

void QuitGamePopup::OnCreate() {
  // A second live popup does not displace the first; one created after the first is gone takes its
  // place.
  if (!*_instance) _instance = this;
}

void QuitGamePopup::OnStart() {
  EscapeButtonClickHandler::Subscribe({this, &QuitGamePopup::HidePopup});
}

void QuitGamePopup::OnDestroy() {
  EscapeButtonClickHandler::Unsubscribe({this, &QuitGamePopup::HidePopup});
}

// During the slide out _isPopupShowed is still true, so a call made then is dropped, not queued.
void QuitGamePopup::ShowPopup() {
  // Its pages are left out of memory while it is out of sight, and it is never seen without them.
  if (_isPopupShowed || slidingIn_.Running()) return;
  // What lies behind takes no touches from the moment it is asked for.
  blackout->object().Get<Canvas>().takesTouches = true;
  slidingIn_ = StartRoutine(SlideIn());
}

void QuitGamePopup::HidePopup() {
  // The back key arrives here whether or not the popup is on view; before the slide in has ended
  // it does nothing.
  if (_isPopupShowed) Slide(false);
}

Task<> QuitGamePopup::SlideIn() {
  std::vector<Ref<Object>> panels{object(), blackout->object()};
  co_await PagesOnScreen(std::move(panels));
  Slide(true);
}

// Serves both directions: in brings y to 0 and the blackout to half alpha, out takes the panel
// below its place and the blackout to 0. The touches switch at once, but _isPopupShowed follows
// only when the fade completes, half a second later.
void QuitGamePopup::Slide(bool in) {
  constexpr float kSeconds = 0.5f;
  const float y = in ? 0 : -TesselUtils::ScreenUtils::ScreenHeightUI(1.2f);
  TweenAnchoredY(_rectTransform(), y, kSeconds).SetEase(in ? Ease::OutBack : Ease::InBack);
  TweenAlpha(*blackout, in ? 0.5f : 0, kSeconds).OnComplete(Bind([this, in] {
    _isPopupShowed = in;
  }));
  blackout->object().Get<Canvas>().takesTouches = in;
}

void QuitGamePopup::OnAcceptClick() { Quit(); }

}  // namespace Velmora::tessel_utils::QuitGameScreen

namespace Velmora::tessel_utils::QuitGameTitle {

LUMO_COMPONENT(QuitGameTitle);

// Keys are matched exactly, case included. The "en" entry has to stay, as the lookup falls back on
// it.
const std::map<std::string, std::string> QuitGameTitle::quitGameLocalization = {
    {"ar", "هل تريد مغادرة التطبيق؟"},
    {"bg", "Искате ли да напуснете приложението?"},
    {"ca", "Vols sortir de l'aplicació?"},
    {"zh-CN", "你想离开应用程序吗？"},
    {"zh-TW", "你想離開應用程序嗎？"},
    {"zh", "你想離開應用程序嗎？"},
    {"hr", "Želite li napustiti aplikaciju?"},
    {"cs", "Chcete aplikaci opustit?"},
    {"da", "Vil du forlade appen?"},
    {"nl", "Wil je de app verlaten?"},
    {"et", "Kas soovite rakendusest lahkuda?"},
    {"fi", "Haluatko poistua sovelluksesta?"},
    {"fr", "Voulez-vous quitter l'application ?"},
    {"de", "Möchten Sie die App verlassen?"},
    {"el", "Θέλετε να αποχωρήσετε από την εφαρμογή;"},
    {"he", "האם אתה רוצה לעזוב את האפליקציה?"},
    {"hi", "क्या आप ऐप छोड़ना चाहते हैं?"},
    {"hu", "Kilép az alkalmazásból?"},
    {"id", "Apakah Anda ingin keluar dari aplikasi?"},
    {"it", "Vuoi uscire dall'app?"},
    {"ja", "アプリを終了しますか？"},
    {"en", "Do you want to leave the app?"},
    {"ko", "앱을 종료하시겠습니까?"},
    {"lt", "Ar norite išeiti iš programos?"},
    {"lv", "Vai vēlaties pamest lietotni?"},
    {"ms", "Adakah anda mahu meninggalkan apl?"},
    {"nb", "Vil du forlate appen?"},
    {"pl", "Czy chcesz opuścić aplikację?"},
    {"pt-BR", "Deseja sair do aplicativo?"},
    {"pt", "Deseja sair do aplicativo?"},
    {"ro", "Doriți să părăsiți aplicația?"},
    {"ru", "Вы хотите выйти из приложения?"},
    {"sk", "Chcete aplikáciu opustiť?"},
    {"es", "¿Quieres salir de la aplicación?"},
    {"sv", "Vill du lämna appen?"},
    {"th", "คุณต้องการออกจากแอปนี้หรือไม่?"},
    {"tr", "Uygulamadan çıkmak istiyor musunuz?"},
    {"uk", "Ви хочете вийти з програми?"},
    {"vi", "Bạn có muốn rời khỏi ứng dụng không?"},
    {"sr", "Да ли желите да напустите апликацију?"},
    {"sl", "Ali želite zapustiti aplikacijo?"},
    {"Fillipino", "Gusto mo bang umalis sa app?"},
};

std::string QuitGameTitle::GetDefaultLanguageQuitTitle() {
  const std::string code = TheLocalisation().CurrentLanguageCode();
  // The test comes first because at() throws for an absent key: "de" finds its own line, an
  // unlisted "xx" gets the English one.
  return quitGameLocalization.at(quitGameLocalization.contains(code) ? code : "en");
}

void QuitGameTitle::OnStart() {
  Text& title = object().Get<Text>();
  // The font goes by the language's name, the words by its code. Other languages keep the font the
  // text already has.
  if (ToLower(TheLocalisation().CurrentLanguage()) == "thai") title.font = fontThai;
  title.text = GetDefaultLanguageQuitTitle();
}

}  // namespace Velmora::tessel_utils::QuitGameTitle
