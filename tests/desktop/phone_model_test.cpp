/*
 * Moves the phone model on by a simulated clock and explicit Poll calls, so that notifications and
 * store answers come at a chosen moment.
 */
#include "desktop/phone_model.h"

#include <gmock/gmock.h>

namespace desktop {
namespace {

using testing::ElementsAre;

class PhoneModelTest : public testing::Test {
 protected:
  // Declared before `phone`, whose initialiser uses it.
  engine::SimulatedClock clock;
  PhoneModel phone{clock};
};

TEST_F(PhoneModelTest, ANotificationNeedsItsChannelAndIsShownWhenDue) {
  clock.SetUnixSeconds(1000);
  const engine::Notification early{"news", "", "early", 1010}, late{"news", "", "late", 1020};
  phone.Schedule(early);
  EXPECT_TRUE(phone.scheduled.empty());
  phone.RegisterChannel({"news"});
  phone.Schedule(early);
  phone.Schedule(late);
  // 1000 + 10 is exactly when `early` is due, so the bound is inclusive; `late` has 10 seconds
  // left.
  clock.Advance(10);
  phone.Poll();
  EXPECT_THAT(phone.shown, ElementsAre(early));
  EXPECT_THAT(phone.scheduled, ElementsAre(late));
}

TEST_F(PhoneModelTest, TheStoreAnswersLaterWithATicketThatServesOnce) {
  std::optional<engine::ReviewTicket> ticket;
  phone.RequestReview([&](auto given) { ticket = given; });
  // The callback must not run inside the request, only by the Poll below.
  EXPECT_FALSE(ticket);
  phone.Poll();
  phone.LaunchReview(ticket.value());
  // Spent by the first launch, so the count stays at 1.
  phone.LaunchReview(ticket.value());
  EXPECT_EQ(phone.reviewsShown, 1);
}

TEST_F(PhoneModelTest, OnlyWebAndMailLinksReachTheBrowser) {
  std::vector<std::string> browsed;
  phone.browser = [&](const std::string& url) {
    browsed.push_back(url);
    return true;
  };
  for (const char* url :
       {"https://a.example", "market://details?id=a", "file:///etc", "mailto:a"}) {
    phone.OpenUrl(url);
  }
  // The market and file links never get to the callback.
  EXPECT_THAT(browsed, ElementsAre("https://a.example", "mailto:a"));
}

}  // namespace
}  // namespace desktop
