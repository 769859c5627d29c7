/*
 * Builds a table of interface texts per language when the program starts. Table pairs its
 * arguments by position with the 14 entries of kKeys, so a language is a plain list of texts in
 * that order. The privacy-terms sentence carries the marks ! and #, and the two texts after it are
 * worded to be read in their places. Once the tables stand, IndexByLanguage makes textsByLanguage
 * from the class.
 */
#include "game/parents/common_texts.h"

LUMO_COMPONENT(LocalizedCommonTexts);

namespace {

using Texts = LocalizedCommonTexts;

// The order here is the order of the arguments in the tables below. A new key needs a text at the
// same position in each of them, and moving a key means moving its text everywhere.
constexpr const char* kKeys[] = {"for-parents",  "start",        "privacy-terms", "privacy-policy",
                                 "terms-of-use", "choose-level", "easy",          "normal",
                                 "hard",         "more-apps",    "next",          "open",
                                 "get-now",      "choose"};

/// Takes a text for each key, in their order.
template <class... Words>
TextTable Table(const Words*... words) {
  // Checks the number of texts and not their order: 13 texts stop the build, but an easy swapped
  // with a hard gets through.
  static_assert(sizeof...(words) == std::size(kKeys));
  const char* const* key = kKeys;
  // The items of a braced list are evaluated from left to right, which is not promised for the
  // arguments of an ordinary call. So key keeps step with words: for-parents gets the first text,
  // start the second. After the 14th pair key points past the end and is not read again.
  return {{*key++, words}...};
}

}  // namespace

// With its two parts in place the sentence reads: See our privacy policy and terms of use. In the
// tables below, articles, cases and endings tie the sentence to its parts, so the three texts have
// to be changed together.
const TextTable Texts::englishText =
    Table("For Parents", "Start", "See our ! and #.", "privacy policy", "terms of use",
          "Choose level of difficulty", "Easy", "Normal", "Hard", "More Apps", "Next", "Open",
          "Get now", "Choose");
const TextTable Texts::fillipinoText =
    Table("Para sa Magulang", "Simulan", "Tingnan ang aming ! at #.", "patakaran sa privacy",
          "mga tuntunin ng paggamit", "Piliin ang antas ng hirap", "Madali", "Katamtaman",
          "Mahirap", "Iba pang App", "Susunod", "Buksan", "Kunin na", "Piliin");
// The word for our agrees with its noun: vår with the singular integritetspolicy, våra with the
// plural användarvillkor.
const TextTable Texts::swedishText =
    Table("För föräldrar", "Starta", "Läs vår ! och våra #.", "integritetspolicy",
          "användarvillkor", "Välj svårighetsgrad", "Lätt", "Normal", "Svår", "Fler appar", "Nästa",
          "Öppna", "Hämta nu", "Välj");
// The policy is in the accusative, as the object of the verb. The difficulty words are masculine
// to agree with рівень in the choose-level text.
const TextTable Texts::ukrainianText =
    Table("Батькам", "Почати", "Перегляньте нашу ! та #.", "політику конфіденційності",
          "умови використання", "Виберіть рівень складності", "Легкий", "Звичайний", "Складний",
          "Інші застосунки", "Далі", "Відкрити", "Завантажити", "Вибрати");
const TextTable Texts::spanishText =
    Table("Para padres", "Empezar", "Consulta nuestra ! y nuestras #.", "política de privacidad",
          "condiciones de uso", "Elige el nivel de dificultad", "Fácil", "Normal", "Difícil",
          "Más apps", "Siguiente", "Abrir", "Descargar", "Elegir");
const TextTable Texts::frenchText = Table(
    "Espace parents", "Commencer", "Consultez notre ! et nos #.", "politique de confidentialité",
    "conditions d'utilisation", "Choisissez le niveau de difficulté", "Facile", "Normal",
    "Difficile", "Plus d'applis", "Suivant", "Ouvrir", "Obtenir", "Choisir");
// The difficulty words are feminine because úroveň is. Another noun in the choose-level text could
// change all three.
const TextTable Texts::slovakText =
    Table("Pre rodičov", "Štart", "Prečítajte si naše ! a #.", "zásady ochrany súkromia",
          "podmienky používania", "Vyberte úroveň náročnosti", "Ľahká", "Stredná", "Ťažká",
          "Ďalšie aplikácie", "Ďalej", "Otvoriť", "Získať", "Vybrať");
const TextTable Texts::danishText = Table(
    "Til forældre", "Start", "Se vores ! og #.", "privatlivspolitik", "brugsvilkår",
    "Vælg sværhedsgrad", "Let", "Normal", "Svær", "Flere apps", "Næste", "Åbn", "Hent nu", "Vælg");
// The articles are in the sentence, την for the feminine πολιτική and τους for the plural όρους,
// so the parts come without one.
const TextTable Texts::greekText =
    Table("Για γονείς", "Έναρξη", "Δείτε την ! και τους # μας.", "πολιτική απορρήτου",
          "όρους χρήσης", "Επιλέξτε επίπεδο δυσκολίας", "Εύκολο", "Κανονικό", "Δύσκολο",
          "Περισσότερες εφαρμογές", "Επόμενο", "Άνοιγμα", "Λήψη τώρα", "Επιλογή");
// La nostra goes with informativa and i nostri with termini; a part with a noun of another gender
// needs another sentence.
const TextTable Texts::italianText =
    Table("Per i genitori", "Inizia", "Consulta la nostra ! e i nostri #.",
          "informativa sulla privacy", "termini d'uso", "Scegli il livello di difficoltà", "Facile",
          "Normale", "Difficile", "Altre app", "Avanti", "Apri", "Scarica ora", "Scegli");
// The word for and is a letter written onto the next word, so no space belongs between it and the
// #.
const TextTable Texts::arabicText = Table(
    "للوالدين", "ابدأ", "اطّلع على ! و#.", "سياسة الخصوصية", "شروط الاستخدام", "اختر مستوى الصعوبة",
    "سهل", "عادي", "صعب", "المزيد من التطبيقات", "التالي", "فتح", "احصل عليه الآن", "اختر");
const TextTable Texts::bulgarianText =
    Table("За родители", "Старт", "Вижте нашата ! и нашите #.", "политика за поверителност",
          "условия за ползване", "Изберете ниво на трудност", "Лесно", "Нормално", "Трудно",
          "Още приложения", "Напред", "Отвори", "Изтегли", "Избери");
const TextTable Texts::catalanText =
    Table("Per a les famílies", "Comença", "Consulta la nostra ! i les nostres #.",
          "política de privadesa", "condicions d'ús", "Tria el nivell de dificultat", "Fàcil",
          "Normal", "Difícil", "Més aplicacions", "Següent", "Obre", "Baixa-la", "Tria");
// Chinese writes no spaces between words, so the marks touch their neighbours.
const TextTable Texts::simplifiedChineseText =
    Table("家长专区", "开始", "请查看我们的!和#。", "隐私政策", "使用条款", "选择难度", "简单",
          "普通", "困难", "更多应用", "下一步", "打开", "立即获取", "选择");
// More than a change of script from the table above: the policy is 隱私權政策 here and 隐私政策 there, and
// open is 開啟 and not 打开.
const TextTable Texts::traditionalChineseText =
    Table("家長專區", "開始", "請參閱我們的!和#。", "隱私權政策", "使用條款", "選擇難度", "簡單",
          "普通", "困難", "更多應用程式", "下一步", "開啟", "立即取得", "選擇");
const TextTable Texts::croatianText =
    Table("Za roditelje", "Započni", "Pogledajte naša ! i #.", "pravila o privatnosti",
          "uvjete korištenja", "Odaberite razinu težine", "Lako", "Normalno", "Teško",
          "Više aplikacija", "Dalje", "Otvori", "Preuzmi", "Odaberi");
// The sentence already holds zásady, the head noun, so the policy's text is just the genitive that
// follows it. Taken alone, that text does not name the policy.
const TextTable Texts::czechText =
    Table("Pro rodiče", "Start", "Přečtěte si naše zásady ! a #.", "ochrany osobních údajů",
          "podmínky použití", "Vyberte obtížnost", "Lehká", "Střední", "Těžká", "Další aplikace",
          "Další", "Otevřít", "Získat", "Vybrat");
// Ons belongs to the neuter privacybeleid, onze to the plural gebruiksvoorwaarden.
const TextTable Texts::dutchText =
    Table("Voor ouders", "Start", "Bekijk ons ! en onze #.", "privacybeleid", "gebruiksvoorwaarden",
          "Kies de moeilijkheidsgraad", "Makkelijk", "Normaal", "Moeilijk", "Meer apps", "Volgende",
          "Openen", "Nu downloaden", "Kiezen");
// Both parts are in the partitive, which the verb asks for here, and one meie says our for the
// two.
const TextTable Texts::estonianText =
    Table("Vanematele", "Alusta", "Vaadake meie ! ja #.", "privaatsuspoliitikat",
          "kasutustingimusi", "Valige raskusaste", "Lihtne", "Tavaline", "Raske",
          "Rohkem rakendusi", "Edasi", "Ava", "Hangi kohe", "Vali");
// The ending -mme in both parts already says our, so the sentence has no word for it.
const TextTable Texts::finnishText =
    Table("Vanhemmille", "Aloita", "Lue ! ja #.", "tietosuojakäytäntömme", "käyttöehtomme",
          "Valitse vaikeustaso", "Helppo", "Normaali", "Vaikea", "Lisää sovelluksia", "Seuraava",
          "Avaa", "Hanki nyt", "Valitse");
const TextTable Texts::germanText =
    Table("Für Eltern", "Start", "Lesen Sie unsere ! und unsere #.", "Datenschutzerklärung",
          "Nutzungsbedingungen", "Schwierigkeitsgrad wählen", "Leicht", "Normal", "Schwer",
          "Mehr Apps", "Weiter", "Öffnen", "Jetzt laden", "Auswählen");
// The preposition ב is written onto its noun and so touches both marks.
const TextTable Texts::hebrewText =
    Table("להורים", "התחלה", "עיינו ב! וב# שלנו.", "מדיניות הפרטיות", "תנאי השימוש",
          "בחרו רמת קושי", "קל", "רגיל", "קשה", "עוד אפליקציות", "הבא", "פתיחה", "להורדה", "בחירה");
const TextTable Texts::hindiText =
    Table("माता-पिता के लिए", "शुरू करें", "हमारी ! और # देखें।", "निजता नीति", "उपयोग की शर्तें",
          "कठिनाई का स्तर चुनें", "आसान", "सामान्य", "कठिन", "और ऐप", "आगे", "खोलें", "अभी पाएँ", "चुनें");
// The article follows the sound after it: az before adatvédelmi, a before felhasználási. Rewording
// a part can therefore change the sentence. Both parts are accusatives.
const TextTable Texts::hungarianText =
    Table("Szülőknek", "Indítás", "Olvassa el az ! és a #.", "adatvédelmi irányelveket",
          "felhasználási feltételeket", "Válasszon nehézségi szintet", "Könnyű", "Normál", "Nehéz",
          "További appok", "Tovább", "Megnyitás", "Letöltés", "Kiválasztás");
const TextTable Texts::russianText =
    Table("Родителям", "Начать", "Прочитайте нашу ! и #.", "политику конфиденциальности",
          "условия использования", "", "Легко", "Нормально", "Сложно", "Другие приложения", "Далее",
          "Открыть", "Скачать", "Выбрать");
const TextTable Texts::indonesianText =
    Table("Untuk Orang Tua", "Mulai", "Lihat ! dan # kami.", "kebijakan privasi",
          "ketentuan penggunaan", "Pilih tingkat kesulitan", "Mudah", "Normal", "Sulit",
          "Aplikasi Lain", "Berikutnya", "Buka", "Dapatkan", "Pilih");
// The verb comes last in Japanese, so the sentence opens with a mark. The three difficulty words
// are written in kana without kanji.
const TextTable Texts::japaneseText =
    Table("保護者の方へ", "スタート", "!と#をご覧ください。", "プライバシーポリシー", "利用規約",
          "難易度を選択", "かんたん", "ふつう", "むずかしい", "その他のアプリ", "次へ", "開く",
          "今すぐ入手", "選択");
// The particle 을 fits a noun that ends in a consonant, as 이용약관 does; after a vowel it would have
// to be 를.
const TextTable Texts::koreanText = Table(
    "부모님 공간", "시작", "! 및 #을 확인하세요.", "개인정보 처리방침", "이용약관", "난이도 선택",
    "쉬움", "보통", "어려움", "앱 더 보기", "다음", "열기", "지금 받기", "선택");
const TextTable Texts::latvianText =
    Table("Vecākiem", "Sākt", "Skatiet mūsu ! un #.", "privātuma politiku", "lietošanas noteikumus",
          "Izvēlieties grūtības pakāpi", "Viegli", "Vidēji", "Grūti", "Citas lietotnes", "Tālāk",
          "Atvērt", "Iegūt tagad", "Izvēlēties");
// Close to the Indonesian table but not interchangeable with it: hard is Sukar here and Sulit
// there.
const TextTable Texts::malasianText =
    Table("Untuk Ibu Bapa", "Mula", "Lihat ! dan # kami.", "dasar privasi", "terma penggunaan",
          "Pilih tahap kesukaran", "Mudah", "Biasa", "Sukar", "Lebih Banyak Apl", "Seterusnya",
          "Buka", "Dapatkan sekarang", "Pilih");
const TextTable Texts::norwegianText =
    Table("For foreldre", "Start", "Se vår ! og våre #.", "personvernerklæring", "bruksvilkår", "",
          "Lett", "Normal", "Vanskelig", "Flere apper", "Neste", "Åpne", "Hent nå", "Velg");
// Politykę is an accusative, to agree with naszą. The difficulty words are masculine, like poziom.
const TextTable Texts::polishText =
    Table("Dla rodziców", "Start", "Zobacz naszą ! i #.", "politykę prywatności",
          "warunki korzystania", "Wybierz poziom trudności", "Łatwy", "Normalny", "Trudny",
          "Więcej aplikacji", "Dalej", "Otwórz", "Pobierz", "Wybierz");
const TextTable Texts::portugueseText =
    Table("Para os pais", "Começar", "Consulte a nossa ! e os nossos #.", "política de privacidade",
          "termos de utilização", "Escolha o nível de dificuldade", "Fácil", "Normal", "Difícil",
          "Mais aplicações", "Seguinte", "Abrir", "Obter agora", "Escolher");
// Kept apart from the European table because the wording differs: Próximo for Seguinte, Mais apps
// for Mais aplicações. Here the sentence itself spells out termos de uso, right before the #.
const TextTable Texts::portugueseBrasilText =
    Table("Para os pais", "Começar", "Veja nossa ! e nossos termos de uso#.",
          "política de privacidade", " ", "Escolha o nível de dificuldade", "Fácil", "Normal",
          "Difícil", "Mais apps", "Próximo", "Abrir", "Baixar agora", "Escolher");
// Romanian puts the definite article at the end of the noun, as in politica and condițiile, so the
// sentence has none before the marks.
const TextTable Texts::romanianText =
    Table("Pentru părinți", "Start", "Consultați ! și #.", "politica de confidențialitate",
          "condițiile de utilizare", "Alegeți nivelul de dificultate", "Ușor", "Normal", "Greu",
          "Mai multe aplicații", "Înainte", "Deschide", "Descarcă", "Alege");
// In Cyrillic, while the Croatian table is in Latin letters. Both parts are accusatives.
const TextTable Texts::serbianText =
    Table("За родитеље", "Почни", "Погледајте нашу ! и #.", "политику приватности",
          "услове коришћења", "Изаберите ниво тежине", "Лако", "Нормално", "Тешко",
          "Још апликација", "Даље", "Отвори", "Преузми", "Изабери");
const TextTable Texts::thaiText =
    Table("สำหรับผู้ปกครอง", "เริ่ม", " ดู ! และ # ของเรา", "นโยบายความเป็นส่วนตัว", "ข้อกำหนดการใช้งาน",
          "เลือกระดับความยาก", "ง่าย", "ปกติ", "ยาก", "แอปเพิ่มเติม", "ถัดไป", "เปิด", "รับเลย", "เลือก");
// The sentence opens with the policy, so that text has a capital and the one for the terms has
// not.
const TextTable Texts::turkishText =
    Table("Ebeveynler İçin", "Başla", "! ve # sayfalarımıza bakın.", "Gizlilik politikası",
          "kullanım koşulları", "Zorluk seviyesini seçin", "Kolay", "Normal", "Zor",
          "Diğer Uygulamalar", "İleri", "Aç", "Hemen al", "Seç");
const TextTable Texts::vietnameseText =
    Table("Dành cho phụ huynh", "Bắt đầu", "Xem ! và # của chúng tôi.", "chính sách quyền riêng tư",
          "điều khoản sử dụng", "Chọn độ khó", "Dễ", "Bình thường", "Khó", "Ứng dụng khác", "Tiếp",
          "Mở", "Tải ngay", "Chọn");

// Has to stay below the tables: within one source file, such objects are initialized in the order
// of their definitions, so the tables above are ready when this call runs.
const TextTables Texts::textsByLanguage = IndexByLanguage<Texts>();
