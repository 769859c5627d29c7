#include "game/parents/localized_text.h"

#include "engine/assets/data.h"
#include "engine/services/localisation.h"
#include "engine/services/services.h"
#include "engine/ui/text.h"
#include "engine/ui/words.h"

LUMO_COMPONENT(LocalizedText);

namespace {

Data TextsOf(const std::string& language) { return Data::Load("texts/" + language); }

std::string CheckKey(const std::string& key) {
  return TextsOf("English").Find(key) ? "" : "there is no text " + key;
}

/// The words of a language for a key, refused with their file and line when they cannot be laid
/// out within a frame.
std::string WordsOf(const std::string& language, const std::string& key) {
  const Data texts = TextsOf(language);
  const Data& words = texts[key];
  if (const std::string fault = WordsFault(words.Text()); !fault.empty()) words.Fail(fault);
  return words.Text();
}

/// A parent who cannot read a text in the chosen language reads it in English rather than not at
/// all, and the rest of the page stays in that language.
std::string ReadableWords(const std::string& key) {
  const std::string language = TheLocalisation().CurrentLanguage();
  try {
    return WordsOf(language, key);
  } catch (const ContentError& refusal) {
    LogError(refusal.what());
  }
  try {
    return language == "English" ? "" : WordsOf("English", key);
  } catch (const ContentError& refusal) {
    LogError(refusal.what());
  }
  return "";
}

}  // namespace

void LocalizedText::Describe(Fields& fields) { fields("key", key, CheckKey)("link", link); }

void LocalizedText::OnEnable() {
  Listen(TheLocalisation().LanguageChanged, this, &LocalizedText::Show);
  Show();
}

void LocalizedText::Show() {
  const std::string words = ReadableWords(key);
  object().Get<Text>().text =
      link.empty() ? words : "<link=" + link + "><u>" + words + "</u></link>";
}
