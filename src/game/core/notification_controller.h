#pragma once

#include "game/core/engine.h"
#include "game/core/language_tables.h"

namespace TesselUtils {

/// Leaves two reminders with the phone whenever the app goes to the background, and takes them back
/// when it returns.
class NotificationController : public Component {
 public:
  struct TimerStruct {
    TimerStruct(int days = 0, int hours = 0, int minutus = 0, int seconds = 0)
        : days(days), hours(hours), minutus(minutus), seconds(seconds) {}
    void Describe(Fields& fields) {
      fields("days", days)("hours", hours)("minutus", minutus)("seconds", seconds);
    }
    bool operator==(const TimerStruct&) const = default;

    int days;
    int hours;
    int minutus;
    int seconds;
  };

  NotificationController();
  void Describe(Fields& fields) override;

  void RegisterForNotif();
  /// Every reminder is shown once, whatever `canRepeat` says.
  void ScheduleNotification(TimerStruct timer, const std::string& message, bool canRepeat);
  /// An empty `language` means the current one. The text may be empty.
  std::string GetLocalizedText(const std::string& nameOfText, const std::string& language) const;
  void Settings(TimerStruct firstNot, TimerStruct repNot, std::string firstMessage,
                std::string repeatedMessage);
  /// The phone needs no asking, so this only waits a frame.
  Task<> RequestAuthorization();

  TimerStruct firstNotificationTimer{3};
  TimerStruct repeatNotificationTimer{4};
  /// These two are only kept: the reminders take their words from the tables.
  std::string firstNotificationMessage =
      "The adventures of Lumo Pip and his friends are waiting for you.";
  std::string repeatedNotificationMessage = "Lumo Pip and his friends are waiting for you";

 protected:
  void OnStart() override;
  void OnBackground(bool isPause) override;

 private:
  void Remind(TimerStruct timer, const std::string& nameOfText);

  TextTables textsByLanguage;
};

struct NotificationSettings {
  NotificationSettings(int days, int hours, int minuts, int seconds)
      : days(days), hours(hours), minuts(minuts), seconds(seconds) {}

  int days;
  int hours;
  int minuts;
  int seconds;
};

}  // namespace TesselUtils
