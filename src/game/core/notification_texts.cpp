/*
 * Holds the words of the two reminders, one constant table per language, each built by Reminders
 * so that the keys are the same throughout. NotificationController reaches the tables by address
 * through IndexByLanguage and picks a text by its key. They are filled during static
 * initialisation, so code that runs that early in another source file must not count on their
 * contents. The texts are complete sentences without placeholders, so a change of wording or of
 * the character's name has to be made in each language separately.
 */
#include "game/core/notification_texts.h"

namespace TesselUtils {

LUMO_COMPONENT(NotificationLocalizedTexts);

namespace {

using Texts = NotificationLocalizedTexts;

// The keys must match the names that NotificationController::OnBackground passes to Remind, or the
// lookup there throws. `first` goes out after firstNotificationTimer and `second` after
// repeatNotificationTimer, so swapping the arguments swaps the days on which they appear. The
// characters are copied into the table; neither pointer may be null.
TextTable Reminders(const char* first, const char* second) {
  return {{"instant-message", first}, {"later-message", second}};
}

}  // namespace

// Every other language falls back on this table, so both entries have to be present and worded.
// The controller's message fields hold the same sentences, but a change there does not alter what
// is shown.
const TextTable Texts::englishText =
    Reminders("The adventures of Lumo Pip and his friends are waiting for you.",
              "Lumo Pip and his friends are waiting for you");
const TextTable Texts::fillipinoText = Reminders("", "");
const TextTable Texts::swedishText =
    Reminders("Lumo Pip vill at du leker med honom!", "Lumo Pip är uttråkad. Besök honom!");
const TextTable Texts::ukrainianText = Reminders("", "");
const TextTable Texts::spanishText = Reminders("¡Lumo Pip te invita a jugar con él!",
                                               "Lumo Pip está aburridísimo. ¡Hazle compañía!");
const TextTable Texts::frenchText =
    Reminders("Lumo\u00a0Pip vous invite à jouer avec lui\u00a0!",
              "Lumo\u00a0Pip s'ennuie beaucoup. Rendez-lui une petite visite\u00a0!");
const TextTable Texts::slovakText = Reminders("", "");
const TextTable Texts::danishText = Reminders("Lumo Pip inviterer dig til at spille med sig!",
                                              "Lumo Pip keder sig vanvittigt. Besøg ham!");
// Letters outside ASCII stand directly in narrow literals, so the file has to be saved in the
// encoding the compiler reads it in.
const TextTable Texts::greekText = Reminders("Ο Lumo Pip σάς προσκαλεί να παίξετε μαζί του!",
                                             "Ο Lumo Pip θέλει παρέα. Επισκεφτείτε τον!");
const TextTable Texts::italianText =
    Reminders("Lumo Pip ti invita a giocare con lui!", "Lumo Pip si sta annoiando. Visitalo!");
const TextTable Texts::arabicText = Reminders("", "");
const TextTable Texts::bulgarianText = Reminders("", "");
const TextTable Texts::catalanText = Reminders("", "");
// Found as "chinese-simplified". A bare "chinese" is no key and would get English.
const TextTable Texts::simplifiedChineseText =
    Reminders("Lumo Pip邀请你和他一起玩！", "Lumo Pip很无聊。和他一起玩!");
const TextTable Texts::traditionalChineseText =
    Reminders("Lumo Pip邀請你和他一起玩！", "Lumo Pip很無聊。和他一起玩！");
// Also serves devices that report "SerboCroatian", which InitialSettings turns into "Croatian" at
// start-up.
const TextTable Texts::croatianText = Reminders("", "");
const TextTable Texts::czechText = Reminders("", "");
const TextTable Texts::dutchText = Reminders("Lumo Pip nodigt je uit om samen te spelen!",
                                             "Lumo Pip verveelt zich. Breng hem een bezoek!");
const TextTable Texts::estonianText = Reminders("", "");
const TextTable Texts::finnishText = Reminders("Lumo Pip pyytää sinua leikkimään kanssaan!",
                                               "Lumo Pip on ihan kyllästynyt. Käy hänen luonaan!");
const TextTable Texts::germanText =
    Reminders("Lumo Pip möchte mit dir spielen!", "Lumo Pip ist gelangweilt. Besuche ihn!");
const TextTable Texts::hebrewText = Reminders("", "");
const TextTable Texts::hindiText = Reminders("", "");
const TextTable Texts::hungarianText = Reminders("", "");
const TextTable Texts::russianText = Reminders("Lumo Pip приглашает вас поиграть с ним!",
                                               "Lumo Pip совсем загрустил. Навестите его!");
const TextTable Texts::indonesianText = Reminders(
    "Lumo Pip mengundang Anda untuk bermain dengannya!", "Lumo Pip sangat bosan. Kunjungi dia!");
// Here, as in Korean, the name is written in the language's own script, so a search for the Latin
// spelling misses it.
const TextTable Texts::japaneseText = Reminders("ルモ・ピップが遊ぼうと言っているよ！",
                                                "ルモ・ピップが退屈しているよ。遊んであげて！");
const TextTable Texts::koreanText =
    Reminders("루모 피프가 그와 함께 하는 게임에 당신을 초대합니다!",
              "루모 피프는 지금 매우 심심합니다. 루모 피프를 찾아가세요!");
const TextTable Texts::latvianText = Reminders("", "");
const TextTable Texts::malasianText = Reminders("Lumo Pip mengajak anda untuk bermain dengannya!",
                                                "Lumo Pip sangat bosan. Lawatlah dia!");
const TextTable Texts::norwegianText =
    Reminders("Lumo Pip inviterer deg å spille med ham!", "Lumo Pip kjeder seg fælt. Besøk ham!");
const TextTable Texts::polishText = Reminders("", "");
const TextTable Texts::portugueseText = Reminders("O Lumo Pip convida-te a jogar com ele!",
                                                  "O Lumo Pip está muito aborrecido. Visita-o!");
// Independent of the "portuguese" table: an entry missing from one is replaced by English, not by
// the other.
const TextTable Texts::portugueseBrasilText =
    Reminders("O Lumo Pip está te convidando para jogar!",
              "O Lumo Pip está muito entediado. Que tal visitá-lo?");
const TextTable Texts::romanianText = Reminders("", "");
const TextTable Texts::serbianText = Reminders("", "");
const TextTable Texts::thaiText =
    Reminders("Lumo Pip ชวนคุณไปเล่นด้วยกัน!", "Lumo Pip นั้นเบื่อแย่แล้ว ไปเยี่ยมเขากัน!");
const TextTable Texts::turkishText =
    Reminders("Lumo Pip seni oyuna davet ediyor!", "Lumo Pip çok sıkılmış. Onu ziyaret et!");
const TextTable Texts::vietnameseText =
    Reminders("Lumo Pip mời bạn chơi với anh ấy!", "Lumo Pip đang rất chán. Hãy ghé thăm anh ấy!");

}  // namespace TesselUtils
