/*
 * Answers the engine's questions about a phone from plain fields in memory, and logs what a device
 * would have shown or done. An unknown version or plug-in, a missing package and an intent that no
 * app takes throw `PhoneError`, while an unknown channel or a spent review ticket only leaves a
 * log line. Time passes in `Poll` alone: it shows the notifications that have fallen due and
 * answers the review requests. A review therefore runs from `RequestReview` through `Poll` to
 * `LaunchReview`, tied together by the ticket's number.
 */
#include "desktop/phone_model.h"

#include <ctime>
#include <utility>

#include "engine/base/log.h"

namespace desktop {
namespace {

using engine::AnalyticsSwitch;
using engine::PhoneError;

void Tell(const std::string& deed) { engine::Log("phone: " + deed); }

std::string NameOf(AnalyticsSwitch which) {
  switch (which) {
    case AnalyticsSwitch::DeviceStatistics:
      return "device statistics";
    case AnalyticsSwitch::UsageAnalytics:
      return "usage analytics";
    case AnalyticsSwitch::PerformanceReporting:
      return "performance reporting";
    case AnalyticsSwitch::LimitUserTracking:
      return "the limit on user tracking";
    case AnalyticsSwitch::InitialiseAtStartUp:
      return "analytics at start-up";
  }
  // Reached only by a value that has no case above.
  return "an unknown switch";
}

std::string LocalTime(std::time_t unixSeconds) {
  std::tm local{};
  localtime_r(&unixSeconds, &local);
  char text[32];
  // `strftime` returns how many characters it wrote, which becomes the string's length: 19 for a
  // time such as 2031-05-07 09:30:00.
  return {text, std::strftime(text, sizeof text, "%F %T", &local)};
}

std::string Describe(const engine::Intent& intent) {
  std::string text = intent.action;
  for (const auto& target : {intent.package, intent.uri}) {
    if (!target.empty()) text += " " + target;
  }
  for (const auto& [name, value] : intent.extras) text += " " + name + "=" + value;
  return text;
}

/// A phone's Chinese locales name their script, which a desktop's leave to the region.
std::string WithScript(const std::string& code) {
  // Whole codes are compared and the region is kept: zh-CN becomes zh-Hans-CN, while a bare zh, or
  // a code that already names its script, passes unchanged.
  if (code == "zh-CN" || code == "zh-SG") return "zh-Hans" + code.substr(2);
  if (code == "zh-TW" || code == "zh-HK" || code == "zh-MO") return "zh-Hant" + code.substr(2);
  return code;
}

}  // namespace

void PhoneModel::OpenUrl(const std::string& url) {
  // Recorded before anything is decided, so a link that no app takes is in the list too.
  openedUrls.push_back(url);
  if (url.starts_with("market:")) return Tell("shows the store page " + url);
  Tell("opens " + url);
  const bool forBrowser =
      url.starts_with("http://") || url.starts_with("https://") || url.starts_with("mailto:");
  // `browser` is asked only about web and mail links. When none is set, such a link counts as
  // opened; a link of any other scheme has no app.
  if (!forBrowser || (browser && !browser(url))) Tell("has no app for " + url);
}

void PhoneModel::SetAnalytics(AnalyticsSwitch which, bool on) {
  analytics[which] = on;
  Tell("switches " + NameOf(which) + (on ? " on" : " off"));
}

int PhoneModel::ApiLevelOf(const std::string& version) const {
  static const std::map<std::string, int> kLevels = {
      {"M", 23}, {"N", 24}, {"N_MR1", 25}, {"O", 26},    {"O_MR1", 27},    {"P", 28},
      {"Q", 29}, {"R", 30}, {"S", 31},     {"S_V2", 32}, {"TIRAMISU", 33},
  };
  // A system knows no version that came after it.
  const auto found = kLevels.find(version);
  // With `apiLevel` 30, S at 31 throws just as an unknown name does, while R gives 30.
  if (found == kLevels.end() || found->second > apiLevel) {
    throw PhoneError("no system version is named " + version);
  }
  return found->second;
}

std::string PhoneModel::CallPlugIn(const std::string& className, const std::string& method) {
  if (className == "com.velmora.mybindings.Bindings" && method == "GetLocaleCode") {
    return WithScript(language);
  }
  throw PhoneError("no plug-in has " + className + "." + method);
}

bool PhoneModel::IsInstalled(const std::string& package) const {
  // The phone's own package counts as installed without being listed in `installed`.
  return package == ownPackage || installed.contains(package);
}

engine::PackageInfo PhoneModel::GetPackageInfo(const std::string& package) const {
  if (!IsInstalled(package)) throw PhoneError(package + " is not installed");
  return {package};
}

std::optional<engine::Intent> PhoneModel::LaunchIntent(const std::string& package) const {
  // A missing app and one without a launcher give the caller the same empty answer; neither
  // throws.
  if (!IsInstalled(package) || withoutLauncher.contains(package)) return std::nullopt;
  return engine::Intent{.action = "android.intent.action.MAIN",
                        .package = package,
                        .categories = {"android.intent.category.LAUNCHER"}};
}

void PhoneModel::StartActivity(const engine::Intent& intent) {
  // Without a package only a settings action is taken. With one, it is enough that the package is
  // installed: the action is not looked at.
  const bool taken = intent.package.empty()
                         ? hasSettingsApp && intent.action.starts_with("android.settings.")
                         : IsInstalled(intent.package);
  // Thrown before the intent is recorded, so `StartActivity` adds only intents that were taken.
  if (!taken) throw PhoneError("no app takes " + Describe(intent));
  startedIntents.push_back(intent);
  Tell("startActivity " + Describe(intent));
}

void PhoneModel::RegisterChannel(const engine::NotificationChannel& channel) {
  channels[channel.id] = channel;
  Tell("registers the notification channel " + channel.id + " (" + channel.name + ")");
}

void PhoneModel::Schedule(const engine::Notification& notification) {
  // The channel has to be registered first. The fire time is not checked: one already past is
  // shown at the next `Poll`.
  if (!channels.contains(notification.channelId)) {
    return Tell("drops a notification on the unknown channel " + notification.channelId);
  }
  scheduled.push_back(notification);
  Tell("schedules a notification for " + LocalTime(notification.fireUnixSeconds) + ": " +
       notification.text);
}

void PhoneModel::CancelShownNotifications() {
  Tell("cancels " + std::to_string(shown.size()) + " shown notifications");
  shown.clear();
}

void PhoneModel::CancelScheduledNotifications() {
  Tell("cancels " + std::to_string(scheduled.size()) + " scheduled notifications");
  scheduled.clear();
}

void PhoneModel::RequestReview(std::function<void(std::optional<engine::ReviewTicket>)> answer) {
  // Counts requests, not answers. The callback is not run here but kept for `Poll`.
  ++reviewsRequested;
  waitingForStore_.push_back(std::move(answer));
  Tell("asks the store for a review");
}

void PhoneModel::LaunchReview(engine::ReviewTicket ticket) {
  // Erasing spends the ticket, so a second launch with the same number is refused, as is a number
  // that was never given out.
  if (unusedTickets_.erase(ticket.number) == 0) return Tell("refuses a stale review ticket");
  ++reviewsShown;
  Tell("shows the store's review flow");
}

void PhoneModel::Poll() {
  // The list is emptied first, then refilled in the same order with whatever is not yet due.
  for (const auto& notification : std::exchange(scheduled, {})) {
    // The division drops the milliseconds: at 1999 ms the clock reads 1, so a notification for
    // second 2 waits until 2000 ms.
    const bool due = notification.fireUnixSeconds <= clock_.UnixMilliseconds() / 1000;
    (due ? shown : scheduled).push_back(notification);
    if (due) Tell("shows a notification: " + notification.text);
  }
  // Taken out first because an answer may request another review: that one lands in the fresh list
  // and waits for the next `Poll`, leaving this loop's list untouched.
  for (const auto& answer : std::exchange(waitingForStore_, {})) {
    std::optional<engine::ReviewTicket> ticket;
    // The ticket is entered as unused before the answer runs, so the answer may launch the review
    // at once. Without the store, the answer gets an empty optional.
    if (storeAnswers) {
      ticket = engine::ReviewTicket{++lastTicket_};
      unusedTickets_.insert(lastTicket_);
    }
    answer(ticket);
  }
}

}  // namespace desktop
