/*
 * Checks how the codes a device reports become language names, and how a chosen language is
 * announced and kept.
 */
#include "engine/services/localisation.h"

#include "engine/services/services.h"
#include "support/app_test.h"

namespace engine {
namespace {

using LocalisationTest = support::AppTest;

TEST_F(LocalisationTest, TheDeviceLanguageIsNamedFromItsCode) {
  // A script outweighs the region: zh-Hans-HK is simplified although zh-HK is traditional. An
  // underscore and lower case are accepted too, as in pt_br.
  const std::pair<const char*, const char*> cases[] = {
      {"en-US", "English"},
      {"de", "German"},
      {"pt-PT", "Portuguese"},
      {"pt_br", "Portuguese-Brazil"},
      {"zh", "Chinese-Simplified"},
      {"zh-HK", "Chinese-Traditional"},
      {"zh-Hant", "Chinese-Traditional"},
      {"zh-Hans-HK", "Chinese-Simplified"},
      {"fil-PH", "Filipino"},
      {"fi-FI", "Finnish"},
      {"iw", "Hebrew"},
      {"no", "Norwegian"},
      {"sh", "SerboCroatian"},
      {"lt", "Unknown"},
      {"", "Unknown"},
  };
  for (const auto& [code, name] : cases) {
    phone.language = code;
    EXPECT_EQ(TheLocalisation().DeviceLanguage(), name) << code;
  }
}

TEST_F(LocalisationTest, AChoiceIsAnnouncedOnceAndOutlastsTheRun) {
  std::vector<std::string> announced;
  TheLocalisation().LanguageChanged +=
      {&Object::Create("Label").Add<Component>(),
       [&] { announced.push_back(TheLocalisation().CurrentLanguageCode()); }};
  // Case does not matter, an unknown name announces nothing, and neither does choosing the
  // language already in use, so only two announcements come of these.
  for (const char* name :
       {"english", "French (Canada)", "Klingon", "", "portuguese-brazil", "Portuguese-Brazil"}) {
    TheLocalisation().SetCurrentLanguage(name);
  }
  EXPECT_THAT(announced, testing::ElementsAre("fr", "pt-BR"));
  Restart();
  EXPECT_EQ(TheLocalisation().CurrentLanguage(), "Portuguese-Brazil");
}

}  // namespace
}  // namespace engine
