/*
 * Wraps the game's few dealings with Android in static calls on ThePhone. The methods that look up
 * a package or open a screen catch PhoneError themselves, so their callers get false or a log
 * line; the remaining ones catch nothing. The API level decides which settings screen
 * OpenNotificationIntent asks for.
 */
#include "game/core/native_bindings.h"

#include <nlohmann/json.hpp>

#include "engine/assets/resources.h"
#include "engine/base/log.h"
#include "engine/ports/phone.h"
#include "engine/services/services.h"

namespace {

using engine::ThePhone;

constexpr char kDefaultCategory[] = "android.intent.category.DEFAULT";
constexpr int kNewTaskFlag = 268435456;
constexpr int kLastLevelWithoutNotificationSettings = 25;

void LogFailure(const engine::PhoneError& error) {
  engine::Log(std::string("Exception: ") + error.what());
}

}  // namespace

std::string MyNativeBindings::GetBuildNumber() {
  const auto text = engine::TheResources().TryRead("android-runtime-config.json");
  // With exceptions turned off, text that is not JSON gives a discarded value, in which find
  // returns end(), so that case too reaches the "0" below.
  const auto config = nlohmann::json::parse(text.value_or(""), nullptr, false);
  if (const auto code = config.find("appVersionCode"); code != config.end()) {
    // dump would put quotes around a string, so a string is taken as it is; a number such as 42
    // becomes "42".
    return code->is_string() ? code->get<std::string>() : code->dump();
  }
  engine::LogError("android-runtime-config holds no appVersionCode");
  return "0";
}

bool MyNativeBindings::CanOpenApplication(const std::string& bundle) {
  try {
    // Called only to see whether it throws; the result is not used. Any PhoneError counts as not
    // installed.
    ThePhone().GetPackageInfo(bundle);
    return true;
  } catch (const engine::PhoneError&) {
    return false;
  }
}

void MyNativeBindings::OpenNotificationIntent() {
  try {
    if (getSDKInt() <= kLastLevelWithoutNotificationSettings) return openSettingIntent();
    engine::Intent intent{"android.settings.APP_NOTIFICATION_SETTINGS"};
    if (getSDKInt() >= GetVersionCode("O")) {
      intent.extras["android.provider.extra.APP_PACKAGE"] = ThePhone().OwnPackageName();
    } else {
      intent.categories.push_back(kDefaultCategory);
    }
    ThePhone().StartActivity(intent);
  } catch (const engine::PhoneError& error) {
    LogFailure(error);
  }
}

void MyNativeBindings::openSettingIntent() {
  try {
    // This screen learns which app to show from the "package:" address.
    ThePhone().StartActivity({.action = "android.settings.APPLICATION_DETAILS_SETTINGS",
                              .uri = "package:" + ThePhone().OwnPackageName(),
                              .categories = {kDefaultCategory},
                              .flags = kNewTaskFlag});
  } catch (const engine::PhoneError& error) {
    LogFailure(error);
  }
}

std::string MyNativeBindings::_getPreferenceLanguageString() {
  return ThePhone().CallPlugIn("com.velmora.mybindings.Bindings", "GetLocaleCode");
}

int MyNativeBindings::getSDKInt() { return ThePhone().ApiLevel(); }
int MyNativeBindings::GetVersionCode(const std::string& code) {
  return ThePhone().ApiLevelOf(code);
}
