#pragma once

#include <string>

/// The one place where the game talks to Android itself.
class MyNativeBindings {
 public:
  MyNativeBindings() = delete;

  /// "0", with an error in the log, when the app was shipped without one.
  static std::string GetBuildNumber();
  /// Whether the app with that package name is installed.
  static bool CanOpenApplication(const std::string& bundle);

  /// This app's notification settings, or before Android 8 its details screen. A failure of either
  /// operation goes to the log and no further.
  static void OpenNotificationIntent();
  static void openSettingIntent();

  /// The device's language code, as the maker's plug-in gives it.
  static std::string _getPreferenceLanguageString();

 private:
  static int getSDKInt();
  static int GetVersionCode(const std::string& code);
};
