/*
 * Schedules reminders with the phone in the player's language. OnStart registers the channel whose
 * id each scheduled notification carries. Every OnBackground call first cancels what is shown or
 * scheduled, and a pause then sets two reminders afresh from the current timers, so they do not
 * pile up. Remind finds the words through GetLocalizedText, with English as the last resort.
 */
#include "game/core/notification_controller.h"

#include <ctime>

#include "engine/ports/phone.h"
#include "engine/services/localisation.h"
#include "engine/services/services.h"
#include "game/core/notification_texts.h"

namespace TesselUtils {

LUMO_COMPONENT(NotificationController);

namespace {

constexpr char kChannelId[] = "channel_id";
constexpr char kEnglish[] = "english";

/// Counted on the local calendar, so that a change to summer time does not move the hour.
std::int64_t UnixSecondsAfter(const NotificationController::TimerStruct& delay) {
  std::time_t moment = UnixMilliseconds() / 1000;
  std::tm local{};
  localtime_r(&moment, &local);
  // timegm reads the local clock fields as if they were UTC, where every day has 86400 seconds.
  // One day and two hours add 60 * 60 * 26 = 93600.
  moment = timegm(&local) + delay.seconds +
           60 * (delay.minutus + 60 * (delay.hours + 24 * std::time_t{delay.days}));
  gmtime_r(&moment, &local);
  // Lets mktime work out whether summer time holds on the target day, rather than carry over
  // today's answer.
  local.tm_isdst = -1;
  return std::mktime(&local);
}

}  // namespace

NotificationController::NotificationController()
    : textsByLanguage(IndexByLanguage<NotificationLocalizedTexts>()) {}

void NotificationController::Describe(Fields& fields) {
  fields("firstNotificationTimer", firstNotificationTimer);
  fields("repeatNotificationTimer", repeatNotificationTimer);
  fields("firstNotificationMessage", firstNotificationMessage);
  fields("repeatedNotificationMessage", repeatedNotificationMessage);
}

void NotificationController::OnStart() {
  // Has to outlive the first scene to hear of later pauses.
  object().KeepAcrossScenes();
  RegisterForNotif();
}

void NotificationController::RegisterForNotif() {
  ThePhone().RegisterChannel({.id = kChannelId,
                              .name = "Default Channel",
                              .description = "Generic notifications",
                              .importance = 3});
}

void NotificationController::ScheduleNotification(TimerStruct timer, const std::string& message,
                                                  bool /*canRepeat*/) {
  ThePhone().Schedule(
      {.channelId = kChannelId, .text = message, .fireUnixSeconds = UnixSecondsAfter(timer)});
}

std::string NotificationController::GetLocalizedText(const std::string& nameOfText,
                                                     const std::string& language) const {
  const auto own = textsByLanguage.find(
      ToLower(language.empty() ? TheLocalisation().CurrentLanguage() : language));
  const bool hasText = own != textsByLanguage.end() && own->second->contains(nameOfText);
  // A missing language or a missing entry falls back to English. A name that English lacks too
  // makes `at` throw std::out_of_range.
  return (hasText ? own->second : textsByLanguage.at(kEnglish))->at(nameOfText);
}

void NotificationController::Settings(TimerStruct firstNot, TimerStruct repNot,
                                      std::string firstMessage, std::string repeatedMessage) {
  // Only stored: reminders already with the phone keep their times until the next pause.
  firstNotificationTimer = firstNot;
  repeatNotificationTimer = repNot;
  firstNotificationMessage = std::move(firstMessage);
  repeatedNotificationMessage = std::move(repeatedMessage);
}

Task<> NotificationController::RequestAuthorization() { co_await NextFrame(); }

void NotificationController::OnBackground(bool isPause) {
  ThePhone().CancelShownNotifications();
  ThePhone().CancelScheduledNotifications();
  if (!isPause) return;
  Remind(firstNotificationTimer, "instant-message");
  Remind(repeatNotificationTimer, "later-message");
}

void NotificationController::Remind(TimerStruct timer, const std::string& nameOfText) {
  const std::string own = GetLocalizedText(nameOfText, "");
  // An entry that exists but is empty passes GetLocalizedText's own fallback, so English is asked
  // for by name here.
  ScheduleNotification(timer, own.empty() ? GetLocalizedText(nameOfText, kEnglish) : own, false);
}

}  // namespace TesselUtils
