/*
 * Calls the bindings to the phone against a simulated one and checks the intents they start and
 * the answers they give. The phone's fields are set first and then the binding is called, so each
 * check covers one exchange with the platform.
 */
#include "game/core/native_bindings.h"

#include "engine/assets/file_source.h"
#include "support/app_test.h"
#include "support/scratch.h"

namespace {

using engine::Intent;
using NativeBindingsTest = support::AppTest;

TEST_F(NativeBindingsTest, TheSettingsScreenSuitsTheAndroidVersionAndAFailureIsOnlyLogged) {
  // The two levels lie on either side of the change: 25 opens the app's details page, 26 its
  // notification settings.
  for (const int level : {25, 26}) {
    phone.apiLevel = level;
    MyNativeBindings::OpenNotificationIntent();
  }
  phone.hasSettingsApp = false;
  // With no settings app the call must return normally and log the exception; the list below still
  // holds only the first two intents.
  MyNativeBindings::OpenNotificationIntent();
  EXPECT_EQ(TimesLogged("Exception: "), 1);
  EXPECT_THAT(
      phone.startedIntents,
      testing::ElementsAre(
          Intent{.action = "android.settings.APPLICATION_DETAILS_SETTINGS",
                 .uri = "package:com.velmora.lumo.pip",
                 .categories = {"android.intent.category.DEFAULT"},
                 .flags = 268435456},
          Intent{.action = "android.settings.APP_NOTIFICATION_SETTINGS",
                 .extras = {{"android.provider.extra.APP_PACKAGE", "com.velmora.lumo.pip"}}}));
}

TEST_F(NativeBindingsTest, ThePhoneTellsWhatIsInstalledAndWhatItSpeaks) {
  phone.installed = {"com.velmora.lumo.garden"};
  phone.language = "zh-TW";
  EXPECT_TRUE(MyNativeBindings::CanOpenApplication("com.velmora.lumo.garden"));
  EXPECT_FALSE(MyNativeBindings::CanOpenApplication("com.velmora.lumo.trains"));
  // For Chinese the script is put between language and region.
  EXPECT_EQ(MyNativeBindings::_getPreferenceLanguageString(), "zh-Hant-TW");
}

TEST_F(NativeBindingsTest, TheBuildNumberMayBeShippedAsANumberOrAText) {
  const support::ScratchFolder shipped;
  device.shipped = std::make_shared<engine::FolderSource>(shipped.Path());
  // The app has to start again to read from the folder set above.
  Restart();
  for (const std::string code : {"820", "\"820\""}) {
    shipped.Write("android-runtime-config.json", "{\"appVersionCode\": " + code + "}");
    // The file is rewritten for each form and must be read again on each call; both forms give the
    // same text.
    EXPECT_EQ(MyNativeBindings::GetBuildNumber(), "820");
  }
  shipped.Write("android-runtime-config.json", "[");
  // JSON that cannot be parsed gives "0" and exactly one error, not an exception.
  EXPECT_EQ(MyNativeBindings::GetBuildNumber(), "0");
  EXPECT_EQ(TakeErrors().size(), 1u);
}

}  // namespace
