#pragma once

#include <set>

#include "engine/ports/clock.h"
#include "engine/ports/phone.h"

namespace desktop {

/// A phone in miniature: it keeps what a phone would keep and logs a line for each thing that a
/// phone would do. Its state is open, to be set and read by whoever plays the phone's owner.
class PhoneModel : public engine::Phone {
 public:
  explicit PhoneModel(const engine::Clock& clock) : clock_(clock) {}

  engine::Platform Kind() const override { return platform; }
  std::string LanguageCode() const override { return language; }
  void OpenUrl(const std::string& url) override;
  void SetAnalytics(engine::AnalyticsSwitch which, bool on) override;

  int ApiLevel() const override { return apiLevel; }
  int ApiLevelOf(const std::string& version) const override;
  std::string CallPlugIn(const std::string& className, const std::string& method) override;

  std::string OwnPackageName() const override { return ownPackage; }
  engine::PackageInfo GetPackageInfo(const std::string& package) const override;
  std::optional<engine::Intent> LaunchIntent(const std::string& package) const override;
  void StartActivity(const engine::Intent& intent) override;

  void RegisterChannel(const engine::NotificationChannel& channel) override;
  void Schedule(const engine::Notification& notification) override;
  void CancelShownNotifications() override;
  void CancelScheduledNotifications() override;

  void RequestReview(std::function<void(std::optional<engine::ReviewTicket>)> answer) override;
  void LaunchReview(engine::ReviewTicket ticket) override;

  void Poll() override;

  // What kind of phone it is.
  engine::Platform platform = engine::Platform::Android;
  std::string language = "en-US";
  int apiLevel = 34;
  std::string ownPackage = "com.velmora.lumo.pip";
  std::set<std::string> installed;
  std::set<std::string> withoutLauncher;  ///< Installed apps that have nothing to show.
  bool hasSettingsApp = true;
  bool storeAnswers = true;
  /// Takes web and mail links, and tells whether it could. Store pages stay inside the model.
  std::function<bool(const std::string&)> browser;

  // What has been asked of it, oldest first.
  std::vector<std::string> openedUrls;
  std::vector<engine::Intent> startedIntents;
  std::map<engine::AnalyticsSwitch, bool> analytics;
  std::map<std::string, engine::NotificationChannel> channels;
  std::vector<engine::Notification> scheduled;
  std::vector<engine::Notification> shown;
  int reviewsRequested = 0;
  int reviewsShown = 0;

 private:
  bool IsInstalled(const std::string& package) const;

  const engine::Clock& clock_;
  std::vector<std::function<void(std::optional<engine::ReviewTicket>)>> waitingForStore_;
  std::set<int> unusedTickets_;
  int lastTicket_ = 0;
};

}  // namespace desktop
