/*
 * Fills one app's card and answers taps on its button. SetItemInfo copies what a tap needs out of
 * the app's record and asks once whether the app is installed; that answer picks the button's
 * label and later what the tap does. A tap plays the sound, locks the button for a moment, tells
 * ShelfData, and then launches the app or opens its store page.
 */
#include "game/shelf/shelf_item.h"

#include <algorithm>

#include "engine/ports/phone.h"
#include "engine/services/localisation.h"
#include "engine/services/services.h"
#include "game/core/native_bindings.h"
#include "game/shelf/shelf_locals.h"

namespace TesselUtils::Shelf {

LUMO_COMPONENT(ShelfItem);

namespace {

constexpr float kButtonLockSeconds = 1;

/// Cuts a text, between two characters, at more than a card can show. Thousands of stacked accents
/// would take seconds to typeset.
std::string Shortened(const std::string& text) {
  constexpr std::size_t kMaxBytes = 600;
  // The byte at end is the first one cut off. While it continues a UTF-8 character, end moves back
  // to that character's start: if a two-byte character fills bytes 599 and 600, the cut falls at
  // 599 and drops it whole. For a short text, text[size()] is the terminating zero, which stops
  // the loop at once.
  std::size_t end = std::min(text.size(), kMaxBytes);
  while (end > 0 && (text[end] & 0xC0) == 0x80) --end;
  return text.substr(0, end);
}

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

/// Two or more words with dots between them, each a letter and then letters, digits or underscores.
bool IsPackageName(std::string_view name) {
  // Starting as if after a dot makes the first character obey the rule for the start of a word.
  // "com.game" passes, "com.1x" fails at the 1, and "a..b" fails at the second dot.
  char previous = '.';
  for (const char c : name) {
    const bool mayFollow = (c >= '0' && c <= '9') || c == '_' || c == '.';
    if (!IsLetter(c) && (previous == '.' || !mayFollow)) return false;
    previous = c;
  }
  // Rejects a dot at the end, a single word such as "game", and an empty name, for which previous
  // is still the initial dot.
  return previous != '.' && name.find('.') != name.npos;
}

}  // namespace

void ShelfItem::Describe(Fields& fields) {
  fields("icon", icon)("title", title)("description", description)("bundleId", bundleId);
  fields("featuredText", featuredText)("clickSound", clickSound)("getNowButton", getNowButton);
  fields("usedFontForThai", usedFontForThai)("usedFontForAll", usedFontForAll);
  fields.Operation("OnGetNowButtonPressed", this, &ShelfItem::OnGetNowButtonPressed);
}

const std::string& ShelfItem::currentlyUsedFont() const {
  return TheLocalisation().CurrentLanguage() == "Thai" ? usedFontForThai : usedFontForAll;
}

void ShelfItem::OnStart() {
  title->font = description->font = currentlyUsedFont();
  audioSource = object().FindOrAdd<AudioSource>();
}

void ShelfItem::SetItemInfo(Asset<Sprite> itemIcon, const ShelfData::ShelfItemInfo& appInfo) {
  bundleId = appInfo.bundleId;
  url = appInfo.url;
  icon->sprite = std::move(itemIcon);
  // These words are the service's, whatever the template allows its own.
  title->markup = description->markup = false;
  title->text = Shortened(appInfo.title);
  description->text = Shortened(appInfo.description);
  // The one reference that is tested, because a card may come without this label.
  if (featuredText) SetLabel(*featuredText, ShelfLocals::GetDefaultLanguageFeatured());
  Log("ITEM FONT CHANGED TO: " + (currentlyUsedFont().empty() ? "default" : currentlyUsedFont()));

  // Kept for the tap, so the button does what its label says even if the app is installed or
  // removed in between.
  canOpenApp = MyNativeBindings::CanOpenApplication(bundleId);
  SetLabel(getNowButton->Child("Text").Get<Text>(), canOpenApp
                                                        ? ShelfLocals::GetDefaultLanguageOpen()
                                                        : ShelfLocals::GetDefaultLanguageGetNow());
  Log((canOpenApp ? "CanOpenApplication with bundle IS installed: "
                  : "CanOpenApplication with bundle IS NOT installed: ") +
      bundleId);
}

void ShelfItem::SetLabel(Text& text, const std::string& label) const {
  text.font = currentlyUsedFont();
  text.text = ShelfLocals::ForDisplay(label);
}

void ShelfItem::OnGetNowButtonPressed() {
  Log("OnGetNowButtonPressed()");
  // audioSource is set in OnStart, so a tap that came before it would be silent.
  if (audioSource) audioSource->PlayOnce(clickSound);
  StartRoutine(DisableButton());
  // url only tells whether there is a store page; the address opened below is built from bundleId.
  // An installed app needs no store page, so it passes with an empty url.
  if (!canOpenApp && url.empty()) return;
  if (!IsPackageName(bundleId)) return Log("Refused \"" + bundleId + "\": not a package name");

  // Reported before the phone is asked to open anything, so the tap counts even if the launch is
  // refused.
  ShelfData::OnNotInstalledAppHasOpened(bundleId);
  if (canOpenApp) return Launch();
  ThePhone().OpenUrl("market://details?id=" + bundleId);
}

void ShelfItem::Launch() const {
  try {
    // A bundleId without a launch intent does nothing, and a PhoneError goes to the log instead of
    // leaving the button's handler.
    if (const auto intent = ThePhone().LaunchIntent(bundleId)) ThePhone().StartActivity(*intent);
  } catch (const PhoneError& refusal) {
    Log(refusal.what());
  }
}

Task<> ShelfItem::DisableButton() {
  canPressButton = false;
  // Without an Image the coroutine never waits, and canPressButton is true again before it ends.
  if (const Ref<Image> face = getNowButton->Find<Image>()) {
    face->takesTouches = false;
    co_await Seconds(kButtonLockSeconds);
    face->takesTouches = true;
  }
  canPressButton = true;
}

}  // namespace TesselUtils::Shelf
