/*
 * Matches language names and device codes against one fixed table, and keeps the current choice as
 * a pointer into it. Names come from the preferences or the caller and go through Named; device
 * codes are first brought to the table's spelling by OwnCode. Since both paths end in the same
 * table, two languages are equal exactly when their pointers are.
 */
#include "engine/services/localisation.h"

#include <algorithm>
#include <map>

#include "engine/base/log.h"
#include "engine/ports/phone.h"
#include "engine/services/preferences.h"

namespace engine {
namespace {

constexpr char kPreferenceKey[] = "language";

// The codes are the keys of the game's text tables, which is why Filipino has so odd a one.
constexpr Language kLanguages[] = {
    {"Arabic", "ar"},
    {"Bulgarian", "bg"},
    {"Catalan", "ca"},
    {"Czech", "cs"},
    {"Danish", "da"},
    {"German", "de"},
    {"Greek", "el"},
    {"English", "en"},
    {"Spanish", "es"},
    {"Estonian", "et"},
    {"Finnish", "fi"},
    {"Filipino", "Fillipino"},
    {"French", "fr"},
    {"Hindi", "hi"},
    {"Croatian", "hr"},
    {"Hungarian", "hu"},
    {"Indonesian", "id"},
    {"Italian", "it"},
    {"Hebrew", "he"},
    {"Japanese", "ja"},
    {"Korean", "ko"},
    {"Latvian", "lv"},
    {"Malayalam", "ml"},
    {"Norwegian", "nb"},
    {"Dutch", "nl"},
    {"Polish", "pl"},
    {"Portuguese", "pt"},
    {"Portuguese-Brazil", "pt-BR"},
    {"Romanian", "ro"},
    {"Russian", "ru"},
    {"Slovak", "sk"},
    {"Serbian", "sr"},
    {"Swedish", "sv"},
    {"Turkish", "tr"},
    {"Thai", "th"},
    {"Ukrainian", "uk"},
    {"Vietnamese", "vi"},
    {"Chinese-Traditional", "zh-TW"},
    {"Chinese-Simplified", "zh-CN"},
};

// Searches by name or by code, whichever member `field` points to, and gives null when none
// matches. Both sides are lowered, so "PT-br" finds "pt-BR".
const Language* Find(std::string_view Language::*field, std::string_view wanted) {
  const auto found = std::ranges::find(
      kLanguages, ToLower(wanted), [field](const Language& each) { return ToLower(each.*field); });
  return found == std::end(kLanguages) ? nullptr : found;
}

// The full name goes first, or "Portuguese-Brazil" would be cut to "Portuguese". "French-Canada"
// is not listed and falls back to "French".
const Language* Named(std::string_view name) {
  if (const Language* language = Find(&Language::name, name)) return language;
  return Find(&Language::name, name.substr(0, name.find_first_of("- ")));
}

/// The code in `kLanguages` for one that a device reports.
std::string OwnCode(std::string_view deviceCode) {
  static const std::map<std::string, std::string> kAliases = {
      {"fil", "Fillipino"}, {"tl", "Fillipino"}, {"in", "id"},
      {"iw", "he"},         {"no", "nb"},        {"nn", "nb"},
  };
  // The added dash closes the last part, so that each part after the language stands between two:
  // "pt_BR" becomes "pt-br-", where "-br-" is found.
  std::string code = ToLower(deviceCode) + '-';
  std::ranges::replace(code, '_', '-');
  const std::string language = code.substr(0, code.find('-'));
  const auto has = [&code](const std::string& part) {
    return code.find('-' + part + '-') != code.npos;
  };

  if (language == "zh") {
    // A script outweighs a region: "zh-Hans-HK" gives "zh-CN", while "zh-HK", without a script,
    // gives "zh-TW".
    const bool traditional = has("hant") || (!has("hans") && (has("tw") || has("hk") || has("mo")));
    return traditional ? "zh-TW" : "zh-CN";
  }
  if (language == "pt" && has("br")) return "pt-BR";
  return kAliases.contains(language) ? kAliases.at(language) : language;
}

}  // namespace

Localisation::Localisation(Preferences& preferences, const Phone& phone)
    : preferences_(preferences),
      phone_(phone),
      current_(Named(preferences.GetText(kPreferenceKey))) {
  // Keeps `current_` from being null, which the getters rely on when they dereference it.
  if (!current_) current_ = Named("English");
}

std::span<const Language> Localisation::Languages() { return kLanguages; }

std::string Localisation::DeviceLanguage() const {
  const std::string code = OwnCode(phone_.LanguageCode());
  // Neither code is in the table, so without this line both would come out as "Unknown".
  if (code == "sh" || code == "bs") return "SerboCroatian";
  const Language* language = Find(&Language::code, code);
  return std::string(language ? language->name : "Unknown");
}

void Localisation::SetCurrentLanguage(std::string_view name) {
  const Language* language = Named(name);
  if (!language) return;
  // Saved even when the language stays the same, so that choosing the default English is
  // remembered as well.
  preferences_.SetText(kPreferenceKey, std::string(language->name));
  if (language == current_) return;
  // Set before the event, so that listeners who ask for the current language get the new one.
  current_ = language;
  LanguageChanged();
}

}  // namespace engine
