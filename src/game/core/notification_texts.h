#pragma once

#include "engine/scene/component.h"
#include "game/core/language_tables.h"

namespace TesselUtils {

/// The words of the two reminders, "instant-message" and "later-message". They are empty in the
/// languages that have none of their own.
class NotificationLocalizedTexts : public engine::Component {
 public:
  static const TextTable englishText, fillipinoText, swedishText, ukrainianText, spanishText,
      frenchText, slovakText, danishText, greekText, italianText, arabicText, bulgarianText,
      catalanText, simplifiedChineseText, traditionalChineseText, croatianText, czechText,
      dutchText, estonianText, finnishText, germanText, hebrewText, hindiText, hungarianText,
      russianText, indonesianText, japaneseText, koreanText, latvianText, malasianText,
      norwegianText, polishText, portugueseText, portugueseBrasilText, romanianText, serbianText,
      thaiText, turkishText, vietnameseText;
};

}  // namespace TesselUtils
