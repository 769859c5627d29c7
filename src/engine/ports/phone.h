#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {

/// Editor stands for a developer's preview, which is no device at all.
enum class Platform { Android, IPhone, Editor };

enum class AnalyticsSwitch {
  DeviceStatistics,
  UsageAnalytics,
  PerformanceReporting,
  LimitUserTracking,
  InitialiseAtStartUp,
};

/// Asks the system to show a screen of its own or of another app.
struct Intent {
  std::string action;
  std::string uri;
  std::string package;  ///< Empty leaves the choice of app to the system.
  std::vector<std::string> categories;
  std::map<std::string, std::string> extras;
  int flags = 0;

  bool operator==(const Intent&) const = default;
};

struct PackageInfo {
  std::string name;
};

struct NotificationChannel {
  std::string id;
  std::string name;
  std::string description;
  int importance = 0;
  bool bypassesDoNotDisturb = false;
  bool badge = false;
  bool lights = false;
  bool vibration = false;
  int lockScreenVisibility = 0;

  bool operator==(const NotificationChannel&) const = default;
};

/// Shown once, with the app's default icon.
struct Notification {
  std::string channelId;
  std::string title;
  std::string text;
  std::int64_t fireUnixSeconds = 0;

  bool operator==(const Notification&) const = default;
};

/// The store's leave to show its review flow once.
struct ReviewTicket {
  int number = 0;
};

/// The system refused a call.
class PhoneError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// What the operating system and the store do for the app.
class Phone {
 public:
  virtual ~Phone() = default;

  virtual Platform Kind() const = 0;
  /// Such as "en-US", "pt-BR" or "zh-Hant-TW".
  virtual std::string LanguageCode() const = 0;
  /// A web page, a new mail or a store page.
  virtual void OpenUrl(const std::string& url) = 0;
  virtual void SetAnalytics(AnalyticsSwitch which, bool on) = 0;

  virtual int ApiLevel() const = 0;
  /// Of the system version with that name, such as "O". Throws `PhoneError` for an unknown name.
  virtual int ApiLevelOf(const std::string& version) const = 0;
  /// Calls a static method without arguments of one of the app's own plug-ins. Throws `PhoneError`
  /// when there is no such method.
  virtual std::string CallPlugIn(const std::string& className, const std::string& method) = 0;

  virtual std::string OwnPackageName() const = 0;
  /// Throws `PhoneError` when the app is not installed.
  virtual PackageInfo GetPackageInfo(const std::string& package) const = 0;
  /// None when the app is not installed or has nothing to show.
  virtual std::optional<Intent> LaunchIntent(const std::string& package) const = 0;
  /// Throws `PhoneError` when nothing on the device takes the intent.
  virtual void StartActivity(const Intent& intent) = 0;

  virtual void RegisterChannel(const NotificationChannel& channel) = 0;
  /// One on a channel that was never registered is dropped.
  virtual void Schedule(const Notification& notification) = 0;
  virtual void CancelShownNotifications() = 0;
  virtual void CancelScheduledNotifications() = 0;

  /// `answer` is called from a later `Poll`, with no ticket when the store fails.
  virtual void RequestReview(std::function<void(std::optional<ReviewTicket>)> answer) = 0;
  virtual void LaunchReview(ReviewTicket ticket) = 0;

  /// Once a frame: delivers the answers that have come.
  virtual void Poll() = 0;
};

}  // namespace engine
