/*
 * Drives the parental gate by taps on its keys and by the back key, and checks which callback it
 * calls and how often. Open shows the gate and lets it slide in, Type taps the keys one by one,
 * and the callbacks write their signs into outcomes. The tests then run long enough for the check
 * and the slide out.
 */
#include "game/core/parental_gate.h"

#include "engine/ui/canvas.h"
#include "support/app_test.h"

namespace {

using TesselUtils::ParentalGate;

class Gate : public support::AppTest {
 protected:
  Gate() {
    clock.SetUnixSeconds(1'780'000'000);  // May 2026.
    EnterScene(R"(
  - {extends: scenes/menu/parental-gate}
  - {name: Back Key, components: {EscapeButtonClickHandler: {}}})");
    Frames();
  }

  void Open() {
    The<ParentalGate>().ShowParentalGate(Unowned([this] { outcomes += "+"; }),
                                         Unowned([this] { outcomes += "-"; }));
    Run(0.7f);
  }
  /// "<" is the clear key.
  void Type(std::string_view keys) {
    for (const char key : keys) Tap(Named(key == '<' ? "Clear" : std::string("Key") + key));
  }

  // One sign for each call, in order: "+" for let through, "-" for turned away. A callback that
  // came twice would show as a second sign.
  std::string outcomes;
};

TEST_F(Gate, LetsThroughAgesFromEighteenToUnderAHundred) {
  // In 2026 the year 2008 gives 18 and 1927 gives 99, the two ends that pass. The clear key takes
  // away one digit and does nothing on an empty entry, so "<17<984" becomes 1984. After the fourth
  // digit further keys are ignored, as "1984<5" shows.
  const std::pair<const char*, const char*> cases[] = {
      {"2008", "+"}, {"2009", "-"}, {"1927", "+"},    {"1926", "-"},
      {"2030", "-"}, {"0000", "-"}, {"<17<984", "+"}, {"1984<5", "+"}};
  for (const auto& [keys, outcome] : cases) {
    Open();
    Type(keys);
    Run(2.7f);
    EXPECT_EQ(std::exchange(outcomes, ""), outcome) << keys;
    EXPECT_FALSE(The<ParentalGate>().IsShown());
  }
}

TEST_F(Gate, CountsYearsOf365Days) {
  EXPECT_EQ(1970 + ParentalGate::ConvertedYear(1'765'972'800), 2025);  // Noon, 17 December 2025.
  // This is exactly 20440 days after 1970, or 56 * 365. Leap days are not taken out, so the count
  // reaches 2026 fourteen days before the calendar does.
  EXPECT_EQ(1970 + ParentalGate::ConvertedYear(1'766'016'000), 2026);  // Twelve hours later.
}

TEST_F(Gate, ClosesOnTheBackKeyButNotDuringTheCheck) {
  Open();
  Type("19");
  Send(InputEvent::Kind::BackKey);
  Run(0.6f);
  EXPECT_EQ(outcomes, "-");
  Open();
  Type("1984");
  Send(InputEvent::Kind::BackKey);
  Run(2.7f);
  EXPECT_EQ(outcomes, "-+");
}

TEST_F(Gate, KeysHitWhileItSlidesOutDoNotSpoilTheNextEntry) {
  Open();
  Tap(Named("Close"));
  // Were these digits kept, the next entry would be complete as 7719 and fail.
  Type("77");
  Run(0.6f);
  Open();
  Type("1984");
  Run(2.7f);
  EXPECT_EQ(outcomes, "-+");
}

TEST_F(Gate, OpenedAgainWhileItSlidesOutFailsOnceAndStaysUsable) {
  Open();
  Tap(Named("Close"));
  Run(0.2f);
  Open();
  EXPECT_EQ(outcomes, "-");
  EXPECT_TRUE(The<ParentalGate>().IsShown());
  Type("1984");
  Run(2.7f);
  EXPECT_EQ(outcomes, "-+");
}

TEST_F(Gate, FitsAnUprightScreen) {
  screen.size = {1080, 2340};
  Open();
  for (const char* name : {"Panel", "Close"}) {
    const Rect bounds = Named(name).WorldMatrix().Bounds(Named(name).LocalRect());
    EXPECT_GE(WorldToScreen(bounds.min).x, 0) << name;
    EXPECT_LE(WorldToScreen(bounds.max).x, 1080) << name;
  }
}

}  // namespace
