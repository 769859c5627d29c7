/*
 * Turns a language code into the path of a localized asset. The code comes from the preferences or
 * else from the device, the table gives its language, and the language in lower case names the
 * folder to look in. Nothing is cached, so a newly saved code counts from the next lookup on.
 */
#include "game/parents/locale.h"

#include <algorithm>

#include "engine/assets/resources.h"
#include "engine/services/preferences.h"
#include "engine/services/services.h"
#include "game/core/native_bindings.h"

LUMO_COMPONENT(Locale);
LUMO_COMPONENT(LocaleSample);

namespace {

// The path comes without an extension. The added dot lets "title" match "title.png" but not
// "title_big.png". Loading a sprite is tried only when the list has no match.
bool HasAsset(const std::string& path) {
  const auto isIt = [&path](const std::string& file) { return file.starts_with(path + '.'); };
  return std::ranges::any_of(TheResources().List(), isIt) || TryLoad<Sprite>(path);
}

}  // namespace

// Several codes may share a language, as "iw" and "he" do. The names double as folder names once
// lowered, so changing one changes where its assets are sought.
const std::map<std::string, std::string> Locale::ShortCodeOfLanguage = {
    {"ar", "Arabic"},
    {"bg", "Bulgarian"},
    {"ca", "Catalan"},
    {"cs", "Czech"},
    {"da", "Danish"},
    {"de", "German"},
    {"el", "Greek"},
    {"en", "English"},
    {"es", "Spanish"},
    {"et", "Estonian"},
    {"fi", "Finnish"},
    {"fil", "Fillipino"},
    {"fr", "French"},
    {"he", "Hebrew"},
    {"hi", "Hindi"},
    {"hr", "Croatian"},
    {"hu", "Hungarian"},
    {"id", "Indonesian"},
    {"in", "Indonesian"},
    {"it", "Italian"},
    {"iw", "Hebrew"},
    {"ja", "Japanese"},
    {"ko", "Korean"},
    {"lt", "Lithuanian"},
    {"lv", "Latvian"},
    {"ms", "Malay"},
    {"nb", "Norwegian"},
    {"nl", "Dutch"},
    {"pl", "Polish"},
    {"pt", "Portuguese"},
    {"pt-BR", "Portuguese-Brazil"},
    {"ro", "Romanian"},
    {"ru", "Russian"},
    {"sk", "Slovak"},
    {"sr", "Serbian"},
    {"sv", "Swedish"},
    {"th", "Thai"},
    {"tr", "Turkish"},
    {"uk", "Ukrainian"},
    {"vi", "Vietnamese"},
    {"zh", "Chinese-Simplified"},
    {"zh-Hans", "Chinese-Simplified"},
    {"zh-Hant", "Chinese-Traditional"},
};

std::string Locale::GetShortCode() {
  // A saved code is used whole, without the shortening below, so it must equal a key of the table:
  // a saved "fr-CA" would give English.
  if (ThePreferences().Has(_shortCodeKey)) return ThePreferences().GetText(_shortCodeKey);
  const std::string code = GetDeviceShortCode();
  // These must be tried before the cut to two letters, which would turn "fil-PH" into "fi",
  // Finnish, and "pt-BR" into plain Portuguese. "zh-Hant-TW" stops at "zh-Hant", while "en-US"
  // falls through to "en".
  for (const char* longer : {"zh-Hans", "zh-Hant", "pt-BR", "fil"}) {
    if (code.find(longer) != code.npos) return longer;
  }
  return code.substr(0, 2);
}

std::string Locale::CurrentLanguage() {
  const auto found = ShortCodeOfLanguage.find(GetShortCode());
  return ToLower(found == ShortCodeOfLanguage.end() ? defaultLanguage : found->second);
}

std::string Locale::GetDeviceShortCode() {
  return MyNativeBindings::_getPreferenceLanguageString();
}

void Locale::SetShortCode(const std::string& code) {
  ThePreferences().SetText(_shortCodeKey, code);
}

std::string Locale::LocalizedPathForResources(const std::string& nameOfFile) {
  const auto in = [&](const std::string& folder) {
    return "localization/" + folder + "/" + nameOfFile;
  };
  const std::string own = in(CurrentLanguage());
  return HasAsset(own) ? own : in(defaultLanguage);
}

void LocaleSample::Describe(Fields& fields) {
  fields("tempImage", tempImage);
  fields.Operation("OnButtonPressed", this, &LocaleSample::OnButtonPressed);
}

void LocaleSample::OnButtonPressed(const std::string& code) {
  // Saved first, because the path below is worked out from the saved code.
  Locale::SetShortCode(code);
  const std::string path = Locale::LocalizedPathForResources("parental_gate_title");
  Log(path);
  tempImage->sprite = TryLoad<Sprite>(path);
}
