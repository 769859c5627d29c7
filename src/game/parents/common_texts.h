#pragma once

#include "engine/scene/component.h"
#include "game/core/language_tables.h"

/// Short words for parents' screens, shelves and level choosers. In "privacy-terms", "!" stands for
/// the text of "privacy-policy" and "#" for that of "terms-of-use".
class LocalizedCommonTexts : public engine::Component {
 public:
  static const TextTables textsByLanguage;
  static const TextTable englishText, fillipinoText, swedishText, ukrainianText, spanishText,
      frenchText, slovakText, danishText, greekText, italianText, arabicText, bulgarianText,
      catalanText, simplifiedChineseText, traditionalChineseText, croatianText, czechText,
      dutchText, estonianText, finnishText, germanText, hebrewText, hindiText, hungarianText,
      russianText, indonesianText, japaneseText, koreanText, latvianText, malasianText,
      norwegianText, polishText, portugueseText, portugueseBrasilText, romanianText, serbianText,
      thaiText, turkishText, vietnameseText;
};
