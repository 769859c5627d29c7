/*
 * Supplies the words for the shelf's buttons and its featured label in the current language. One
 * list of rows is split at start-up into three tables keyed by language code, and each getter
 * looks the current code up in its table, with English for a code that is not there. The getters
 * return the stored text, which ForDisplay then prepares for the screen.
 */
#include "game/shelf/shelf_locals.h"

#include "engine/base/log.h"
#include "engine/services/localisation.h"
#include "engine/services/services.h"

namespace {

struct Labels {
  std::string_view code;
  std::string_view open;
  std::string_view getNow;
  std::string_view featured;
};

// An empty cell means that the table gets no entry for that code. "fil" has a featured label
// alone, so its two button labels come out in English. The "en" row must stay complete, because
// LabelFrom falls back on it in each table.
constexpr Labels kLabels[] = {
    {"ar", "ﺢﺘﻓ", "نﻻﺍ ﻞﺼﺣﺍ", "زيمتم"},
    {"ca", "Obert", "Aconseguir", "Recomanat"},
    {"zh-CN", "打开", "立即获取", "精选"},
    {"zh-TW", "打開", "立即獲取", "精選"},
    {"zh", "打開", "立即獲取", "精选"},
    {"hr", "Otvoriti", "Uzmi odmah", "Preporučeni"},
    {"cs", "Otevřít", "Získejte nyní", "Doporučeno"},
    {"da", "Åben", "Får nu", "Udvalgte"},
    {"nl", "Openen", "Krijg nu", "Uitgelicht"},
    {"fi", "Avata", "Mene nyt", "Kiinnostavat"},
    {"fr", "Ouvrir", "Obtenir", "En vedette"},
    {"de", "Öffnen", "Erhalten", "Angesagt"},
    {"el", "Για να ανοίξω", "Παίρνω", "Προτεινόμενα"},
    {"he", "לפתוח", "לבקל", "מומלץ"},
    {"hi", "को खोलने के लिए", "प्राप्त", "सिफारिश की"},
    {"hu", "Kinyitni", "Kap", "Ajánlott"},
    {"id", "Membuka", "Dapatkan", "Unggulan"},
    {"it", "Aprire", "Ottenere", "In primo piano"},
    {"ja", "開く", "取得する", "注目"},
    {"en", "Open", "Get now", "Featured"},
    {"ko", "열기 위해", "가져 오기", "추천"},
    {"ms", "Buka", "Dapatkan", "Disediakan"},
    {"nb", "Åpen", "Få", "Utvalgt"},
    {"pl", "Otworzyć", "Otrzymać", "Zalecana"},
    {"pt-BR", "Abrir", "Obter", "Destaque"},
    {"pt", "Abrir", "Obter", "Destaque"},
    {"ro", "Deschis", "Obține", "Recomandate"},
    {"ru", "Открыть", "Скачать", "Рекомендуем"},
    {"sk", "Otvorené", "Získajte", "Odporúča"},
    {"es", "Abrir", "Obtener", "Destacado"},
    {"sv", "Öppna", "Skaffa sig", "Dagens"},
    {"th", "เปิด", "รับ", "แนะนำ"},
    {"tr", "Açık", "Almak", "Öne çıkan"},
    {"uk", "Відкривати", "Отримати", "Рекомендовано"},
    {"vi", "Mở", "Được", "Đặc sắc"},
    {"sr", "Otvoriti", "Dođi odmah", "Preporučeno"},
    {"lt", "Atidaryti", "Gauti dabar", "Rekomenduojamas"},
    {"sl", "Odpreti", "Dobi zdaj", "Priporočeno"},
    {"Fillipino", "Buksan", "Kunin mo", "Inirekomenda"},
    {"bg", "Отварям", "Вземи сега", "Препоръчани"},
    {"et", "Avama", "Hangi kohe", "Soovitatav"},
    {"lv", "Atvērt", "Nokļūt tūlīt", "Leteicams"},
    {"fil", "", "", "Inirekomenda"},
};

// The pointer to member picks which label becomes the value, so one loop builds each of the three
// tables.
ShelfLocals::Table Column(std::string_view Labels::*label) {
  ShelfLocals::Table table;
  for (const Labels& row : kLabels) {
    if (!(row.*label).empty()) table.emplace(row.code, row.*label);
  }
  return table;
}

std::string CurrentCode() { return engine::TheLocalisation().CurrentLanguageCode(); }

std::string LabelFrom(const ShelfLocals::Table& table) {
  // The code must match in full: a regional code finds a label only if it has a row of its own, as
  // "pt-BR" does. For a code without one, at("en") gives the English label, and it would throw if
  // that entry were gone.
  const auto found = table.find(CurrentCode());
  return found == table.end() ? table.at("en") : found->second;
}

}  // namespace

// Built during static initialisation. kLabels is constexpr and so is ready by then, but the order
// between source files is not fixed, so another file's static initialiser must not call the
// getters.
const ShelfLocals::Table ShelfLocals::openLocalization = Column(&Labels::open);
const ShelfLocals::Table ShelfLocals::getNowLocalization = Column(&Labels::getNow);
const ShelfLocals::Table ShelfLocals::featuredLocalization = Column(&Labels::featured);

std::string ShelfLocals::GetDefaultLanguageOpen() { return LabelFrom(openLocalization); }

std::string ShelfLocals::GetDefaultLanguageGetNow() { return LabelFrom(getNowLocalization); }

std::string ShelfLocals::GetDefaultLanguageFeatured() {
  engine::Log("!!!FEAtUREd: " + engine::TheLocalisation().CurrentLanguage());
  const std::string label = LabelFrom(featuredLocalization);
  // Logs the label only when the language has one of its own, so the English fallback leaves just
  // the first log line.
  if (featuredLocalization.contains(CurrentCode())) engine::Log("!!!FEAtUREd: " + label);
  return label;
}

std::string ShelfLocals::ForDisplay(const std::string& label) {
  // U+202D, spelled in bytes because the compiler refuses a direction mark in a source.
  constexpr char kLeftToRightOverride[] = "\xE2\x80\xAD";
  // The Arabic labels above are stored with their letters already in left-to-right visual order.
  // The override makes the text engine keep that order; without it, right-to-left layout would
  // turn the word round. Other languages, Hebrew included, are stored in reading order and pass
  // unchanged.
  return CurrentCode() == "ar" ? kLeftToRightOverride + label : label;
}
