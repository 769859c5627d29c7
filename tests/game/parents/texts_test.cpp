/*
 * Checks that the texts and pictures of the supported languages are complete and can be drawn. The
 * tests walk the language list or the shared tables and hand each text to one fixture helper,
 * which asks the typesetter for missing glyphs. Tables are compared with English, the quit title
 * and shelf labels are read after switching the current language, and the last test follows the
 * choice of locale from the device's code to a saved one.
 */
#include "engine/assets/data.h"
#include "engine/assets/resources.h"
#include "engine/ports/device.h"
#include "engine/ports/typesetter.h"
#include "engine/services/localisation.h"
#include "engine/services/services.h"
#include "game/core/quit_popup.h"
#include "game/parents/common_texts.h"
#include "game/parents/locale.h"
#include "game/shelf/shelf_locals.h"
#include "support/app_test.h"

namespace {

using Velmora::tessel_utils::QuitGameTitle::QuitGameTitle;

class Texts : public support::AppTest {
 protected:
  // Measures the text in both the regular and the bold weight, since a glyph may exist in one and
  // be missing in the other.
  void ExpectGlyphs(std::string_view text, std::string_view code = "en") {
    for (const bool bold : {false, true}) {
      const TextRequest request{
          .text = std::string(text), .language = std::string(code), .size = 40, .bold = bold};
      EXPECT_EQ(device.typesetter.Measure(request).missingGlyphs, 0) << text;
    }
  }
};

TEST_F(Texts, EveryLanguageHasEveryPageTextItsOwnQuitTitleAndShelfLabelsAndTheGlyphsForThem) {
  const Data english = Data::Load("texts/English");
  // Must be read before the loop, which changes the current language that this title depends on.
  const std::string englishTitle = QuitGameTitle::GetDefaultLanguageQuitTitle();
  for (const auto& [name, code] : Localisation::Languages()) {
    SCOPED_TRACE(name);
    const Data own = Data::Load("texts/" + std::string(name));
    // The loop below looks up English keys alone, so a surplus key in another language shows only
    // in this count.
    EXPECT_EQ(own.Entries().size(), english.Entries().size());
    for (const Data::Entry& entry : english.Entries()) {
      EXPECT_NE(own[entry.key].Text(), "");
      ExpectGlyphs(own[entry.key].Text(), code);
    }
    TheLocalisation().SetCurrentLanguage(name);
    const std::string title = QuitGameTitle::GetDefaultLanguageQuitTitle();
    // Works both ways: English and Malayalam must have the English title, and a match in another
    // language fails as an untranslated text.
    EXPECT_EQ(title == englishTitle, name == "English" || name == "Malayalam");
    ExpectGlyphs(title, code);
    const std::string getNow = ShelfLocals::GetDefaultLanguageGetNow();
    EXPECT_EQ(getNow == "Get now", name == "English" || name == "Malayalam");
    for (const std::string& label : {ShelfLocals::GetDefaultLanguageOpen(), getNow,
                                     ShelfLocals::GetDefaultLanguageFeatured()}) {
      ExpectGlyphs(ShelfLocals::ForDisplay(label), code);
    }
  }
}

TEST_F(Texts, EveryLanguageHasAGateTitleThatItsSheetDoesNotCutOff) {
  for (const Language& language : Localisation::Languages()) {
    const Rect ink = Load<Sprite>(std::string(language.name) + "/parental_gate_title")->bounds;
    EXPECT_TRUE(ink.min.x > -495 && ink.max.x < 495 && ink.min.y > -108 && ink.max.y < 108)
        << language.name;
  }
  const std::string table = TheResources().Read("parental_gate_title.variants.txt");
  for (const std::string_view row : Split(table, '\n')) ExpectGlyphs(row);
}

TEST_F(Texts, TheCommonTablesAreFilledAndKeepTheirMarks) {
  const TextTables& index = LocalizedCommonTexts::textsByLanguage;
  EXPECT_EQ(index.size(), 40u);
  EXPECT_EQ(index.at("english")->at("more-apps"), "More Apps");
  EXPECT_EQ(index.at("malayalam"), index.at("malay"));
  std::vector<std::string> blank;
  for (const auto& [language, table] : index) {
    // The whole text must hold exactly one ! and, after it, exactly one #. So "a!b#c" passes,
    // while "a#b!c" and "a!b" fail.
    EXPECT_THAT(table->at("privacy-terms"), testing::MatchesRegex("[^!#]*![^!#]*#[^!#]*"));
    for (const auto& [key, text] : *table) {
      if (text.empty() || text == " ") blank.push_back(language + " " + key);
      ExpectGlyphs(text);
    }
  }
  // Pins the known blanks exactly: a fourth one fails, and so does filling one of these without
  // shortening the list.
  EXPECT_THAT(blank,
              testing::ElementsAre("norwegian choose-level", "portuguese-brazil terms-of-use",
                                   "russian choose-level"));
}

TEST_F(Texts, ALocaleFollowsTheDeviceUntilACodeIsSaved) {
  // "fil-PH" and "fi-FI" share their first two letters but must give different languages. An
  // unknown code gives english, and so does "d", which must not pass for the start of "de".
  for (const auto& [code, language] : TextTable{{"zh-Hant-TW", "chinese-traditional"},
                                                {"pt-BR", "portuguese-brazil"},
                                                {"pt-PT", "portuguese"},
                                                {"fil-PH", "fillipino"},
                                                {"fi-FI", "finnish"},
                                                {"xx-YY", "english"},
                                                {"d", "english"}}) {
    phone.language = code;
    EXPECT_EQ(Locale::CurrentLanguage(), language) << code;
  }

  EnterScene("  - {name: Sample, components: {Image: {}, LocaleSample: {tempImage: .}}}");
  // For "lt" the picture comes from the English folder, although the language itself is
  // lithuanian, as the end of the test shows.
  for (const auto& [code, folder] : TextTable{{"de", "german"}, {"lt", "English"}}) {
    The<LocaleSample>().OnButtonPressed(code);
    const std::string path = "localization/" + folder + "/parental_gate_title";
    EXPECT_EQ(TimesLogged(path), 1);
    EXPECT_EQ(The<Image>().sprite, Load<Sprite>(path));
  }
  Frames();
  Restart();
  // None of the device codes above leads to lithuanian, so this answer has to come from the code
  // of the last button press, kept across the restart.
  EXPECT_EQ(Locale::CurrentLanguage(), "lithuanian");
}

}  // namespace
