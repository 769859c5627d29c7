#include "game/parents/localized_text.h"

#include "engine/assets/data.h"
#include "engine/services/localisation.h"
#include "engine/services/services.h"
#include "engine/ui/text.h"

LUMO_COMPONENT(LocalizedText);

namespace {

Data TextsOf(const std::string& language) { return Data::Load("texts/" + language); }

std::string CheckKey(const std::string& key) {
  return TextsOf("English").Find(key) ? "" : "there is no text " + key;
}

}  // namespace

void LocalizedText::Describe(Fields& fields) { fields("key", key, CheckKey)("link", link); }

void LocalizedText::OnEnable() {
  Listen(TheLocalisation().LanguageChanged, this, &LocalizedText::Show);
  Show();
}

void LocalizedText::Show() {
  const std::string words = TextsOf(TheLocalisation().CurrentLanguage())[key].Text();
  object().Get<Text>().text =
      link.empty() ? words : "<link=" + link + "><u>" + words + "</u></link>";
}
