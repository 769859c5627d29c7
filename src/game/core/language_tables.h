/*
 * Gives classes that keep one static text table per language a common lookup by language name.
 * IndexByLanguage stores the addresses of the tables and copies no text, so the tables must
 * outlive the index and be initialised before anyone reads through it. A class used as `Texts` has
 * to declare every member named below, so a language added here needs a table in each such class.
 */
#pragma once

#include <map>
#include <string>

/// One language's texts by their keys.
using TextTable = std::map<std::string, std::string>;
/// By lower-case language name.
using TextTables = std::map<std::string, const TextTable*>;

/// The index of a class that has a static table for each language.
template <class Texts>
TextTables IndexByLanguage() {
  // The map compares names exactly, so callers lower-case theirs first: "French" finds nothing,
  // "french" does. Regional forms carry a hyphen, as in "portuguese-brazil". An absent name has no
  // substitute here; the caller has to choose one.
  return {
      {"arabic", &Texts::arabicText},
      {"bulgarian", &Texts::bulgarianText},
      {"catalan", &Texts::catalanText},
      {"czech", &Texts::czechText},
      {"danish", &Texts::danishText},
      {"german", &Texts::germanText},
      {"greek", &Texts::greekText},
      {"english", &Texts::englishText},
      {"spanish", &Texts::spanishText},
      {"estonian", &Texts::estonianText},
      {"finnish", &Texts::finnishText},
      {"fillipino", &Texts::fillipinoText},
      {"french", &Texts::frenchText},
      {"hebrew", &Texts::hebrewText},
      {"hindi", &Texts::hindiText},
      {"croatian", &Texts::croatianText},
      {"hungarian", &Texts::hungarianText},
      {"indonesian", &Texts::indonesianText},
      {"italian", &Texts::italianText},
      {"japanese", &Texts::japaneseText},
      {"korean", &Texts::koreanText},
      {"latvian", &Texts::latvianText},
      {"malayalam", &Texts::malasianText},
      {"malay", &Texts::malasianText},
      {"norwegian", &Texts::norwegianText},
      {"dutch", &Texts::dutchText},
      {"polish", &Texts::polishText},
      {"portuguese", &Texts::portugueseText},
      {"portuguese-brazil", &Texts::portugueseBrasilText},
      {"romanian", &Texts::romanianText},
      {"russian", &Texts::russianText},
      {"slovak", &Texts::slovakText},
      {"serbian", &Texts::serbianText},
      {"swedish", &Texts::swedishText},
      {"turkish", &Texts::turkishText},
      {"thai", &Texts::thaiText},
      {"ukrainian", &Texts::ukrainianText},
      {"vietnamese", &Texts::vietnameseText},
      {"chinese-traditional", &Texts::traditionalChineseText},
      {"chinese-simplified", &Texts::simplifiedChineseText},
  };
}
