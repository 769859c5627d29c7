/*
 * Checks the reminders that the notification controller leaves with the phone when the app goes to
 * the background, and their withdrawal when it comes back. The fixture fixes the time zone and
 * enters a scene with the controller; the tests then send Background and compare phone.scheduled
 * with times counted from the test's clock. They cover summer time, the language of the texts and
 * the delays given in the start-up scene.
 */
#include <optional>
#include <string>

#include "engine/services/localisation.h"
#include "engine/services/services.h"
#include "game/core/notification_controller.h"
#include "support/app_test.h"

namespace {

using testing::ElementsAre;
using testing::Field;
using enum InputEvent::Kind;

constexpr std::int64_t kHour = 3600;
constexpr std::int64_t kDay = 24 * kHour;

class Reminders : public support::AppTest {
 protected:
  Reminders() {
    if (const char* zone = getenv("TZ")) formerZone_ = zone;
    // The zone is written out as a rule, so no zone database is needed: one hour ahead of UTC, two
    // from the last Sunday in March to the last in October.
    setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", true);
    tzset();
    EnterScene("  - {name: Reminders, components: {NotificationController: {}}}");
    Frames();
  }
  ~Reminders() override {
    formerZone_ ? setenv("TZ", formerZone_->c_str(), true) : unsetenv("TZ");
    tzset();
  }

  static auto At(std::int64_t time) { return Field(&Notification::fireUnixSeconds, time); }

 private:
  std::optional<std::string> formerZone_;
};

TEST_F(Reminders, TwoWaitWhileTheAppIsAwayAndNoneWhenItIsBack) {
  EnterScene("  - {name: Other}", "Later");
  Send(Background);
  const std::int64_t now = clock.UnixMilliseconds() / 1000;
  EXPECT_THAT(phone.scheduled, ElementsAre(At(now + 3 * kDay), At(now + 4 * kDay)));

  // Between the two reminders: the one due after 3 days has been shown, the one due after 4 still
  // waits. Coming back must clear both lists.
  clock.Advance(3.5 * kDay);
  phone.Poll();
  ASSERT_EQ(phone.shown.size(), 1u);
  Send(Foreground);
  EXPECT_TRUE(phone.shown.empty() && phone.scheduled.empty());
}

TEST_F(Reminders, KeepTheirHourWhenSummerTimeBegins) {
  constexpr std::int64_t kEvening = 1'774'468'800;  // 21:00 on 25 March 2026, four days before.
  clock.SetUnixSeconds(kEvening);
  Send(Background);
  // The second span crosses the change on 29 March, so 21:00 comes after 95 hours instead of 96.
  EXPECT_THAT(phone.scheduled,
              ElementsAre(At(kEvening + 3 * kDay), At(kEvening + 4 * kDay - kHour)));
}

TEST_F(Reminders, SpeakTheCurrentLanguageOrElseEnglish) {
  const std::string english = "Lumo Pip and his friends are waiting for you";
  for (const auto& [language, later] :
       std::map<std::string, std::string>{{"German", "Lumo Pip ist gelangweilt. Besuche ihn!"},
                                          {"Malayalam", "Lumo Pip sangat bosan. Lawatlah dia!"},
                                          {"Polish", english},
                                          {"Filipino", english}}) {
    TheLocalisation().SetCurrentLanguage(language);
    Send(Background);
    ASSERT_EQ(phone.scheduled.size(), 2u);
    EXPECT_EQ(phone.scheduled[1].text, later);
    EXPECT_THAT(phone.scheduled[0].text,
                testing::AllOf(testing::HasSubstr("Pip"), testing::Ne(later)));
    // Withdraws this language's pair, so that the next round starts with nothing scheduled.
    Send(Foreground);
  }
}

TEST_F(Reminders, StartUpSetsTheDelaysThatItCanRead) {
  Restart();
  EnterScene(R"(
  - name: Start-up
    components:
      IntroScene:
        introAnimationData: intro/opening
        firstNotificationInterval: 1.2.3x.4
        repeatNotificationInterval: 0.1.2.3)");
  Frames(2);
  EXPECT_EQ(TimesLogged("not correct entry firstNotificationInterval"), 1);
  Send(Background);
  const std::int64_t now = clock.UnixMilliseconds() / 1000;
  EXPECT_THAT(phone.scheduled, ElementsAre(At(now + 3 * kDay), At(now + kHour + 123)));
}

}  // namespace
