/*
 * Drives the page for parents through its sections, links, mail, music and languages, on a wide
 * screen and on an upright one. The fixture enters the page by a transition from a scene called
 * "Before", because leaving the page leads back to the scene it came from. Most steps go through
 * Choose(), which taps and then waits out the slide of the side menu. The tests read the result
 * from the visible objects and from what the simulated phone recorded, such as opened addresses
 * and started intents.
 */
#include "game/parents/parental_page.h"

#include "engine/assets/data.h"
#include "engine/assets/resources.h"
#include "engine/ports/device.h"
#include "engine/services/localisation.h"
#include "engine/services/services.h"
#include "engine/ui/layout.h"
#include "game/core/audio_controller.h"
#include "game/core/back_key.h"
#include "game/core/background_music.h"
#include "game/core/scene_transition.h"
#include "game/parents/links.h"
#include "support/app_test.h"

namespace {

using namespace TesselUtils::SoundManager::Audio;
using testing::AllOf;
using testing::Contains;
using testing::Each;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::StartsWith;

constexpr Vec2 kTablet{2048, 1536};
// On this shape the menu is hidden at the side until OpenMenu is tapped.
constexpr Vec2 kUprightPhone{1080, 2340};

class ParentsPage : public support::AppTest {
 protected:
  /// From a scene called "Before".
  void Open(Vec2 pixels = kTablet) {
    // Set before the page is entered, since the shape of the screen decides which layout it shows.
    screen.size = pixels;
    EnterScene(R"(
  - {name: Back Key, components: {EscapeButtonClickHandler: {}}}
  - {name: Sound, components: {AudioManager: {}, BackgroundMusic: {}, PlaylistComponent: {}}})",
               "Before");
    TesselUtils::SceneTransition::_instance().LoadSceneWithTransition("ParentalPage", false, 0.3f);
    Run(1);
  }

  void Choose(std::string_view name) {
    Tap(Named(name));
    // Input is off while the menu slides, so a tap that came earlier would be lost.
    Run(0.4f);
  }

  static bool SideMenuInView() { return Named("SideMenu").anchoredPosition.x > -1; }

  /// Those that need more room than they have, even at their smallest size. In a column a text
  /// gets the room it needs.
  static std::vector<std::string> OverflowingTexts() {
    std::vector<std::string> found;
    for (Text* text : FindAllInScene<Text>()) {
      if (text->object().Parent()->Find<VerticalLayout>()) continue;
      const float usual = text->fontSize;
      // Tries the smallest size where the text may shrink; the usual size is put back below, so
      // that measuring leaves the page as it was.
      if (text->minFontSize > 0) text->fontSize = text->minFontSize;
      const Vec2 room = text->object().Size();
      // Asks for the size at the given width, so wrapping counts. In a room of 200 by 40 a text
      // that needs a height of 41 passes, and one that needs 42 is reported.
      const Vec2 over = text->PreferredSize(room.x) - room;
      if (over.x > 1 || over.y > 1) found.push_back(text->text);
      text->fontSize = usual;
    }
    return found;
  }
};

TEST_F(ParentsPage, ShowsOneSectionAtATimeAndGoesBackWhereItCameFrom) {
  Open();
  EXPECT_TRUE(FindObject("Wide") && FindObject("AboutUsPage") && !FindObject("Upright"));
  // A plain tap without the wait in Choose(), to see input still on directly after it.
  Tap(Named("HelpCenter"));
  EXPECT_TRUE(EventSystem::AnyEnabled()) << "nothing slides here";
  EXPECT_TRUE(FindObject("HelpCenterPage") && !FindObject("AboutUsPage"));
  EXPECT_TRUE(Named("HelpCenter").Child("Text").Get<Text>().bold);
  EXPECT_FALSE(Named("AboutUs").Child("Text").Get<Text>().bold);

  Choose("play");
  EXPECT_TRUE(FindObject("Answer") && FindObject("Up"));
  // The same question closes its answer when it is tapped again.
  Choose("play");
  EXPECT_FALSE(FindObject("Answer") || FindObject("Up"));

  Send(InputEvent::Kind::BackKey);
  EXPECT_TRUE(RunUntil([] { return ActiveSceneName() == "Before"; }));
}

TEST_F(ParentsPage, OnAnUprightPhoneTheMenuSlidesInAndOutWithInputOff) {
  Open(kUprightPhone);
  EXPECT_FALSE(SideMenuInView());
  Tap(Named("OpenMenu"));
  EXPECT_FALSE(EventSystem::AnyEnabled());
  Run(0.4f);
  EXPECT_TRUE(SideMenuInView());
  EXPECT_FLOAT_EQ(Named("Dark").Get<Image>().color.a, 30.0f / 255);

  // The tap lands on the dark layer over the page, which closes the menu. Home is not reached, and
  // the page stays open for the steps that follow.
  Choose("Home");
  EXPECT_FALSE(SideMenuInView()) << "the dark layer takes that tap";
  Choose("OpenMenu");
  // Choosing a section also slides the menu out again.
  Choose("Settings");
  EXPECT_TRUE(FindObject("SettingsPage") && !SideMenuInView());
  Choose("Home");
  EXPECT_TRUE(RunUntil([] { return ActiveSceneName() == "Before"; }));
}

TEST_F(ParentsPage, ALinkOpensOnceASecondEvenIfItsSectionWasLeftMeanwhile) {
  device.build.legalUrl = "https://legal.example";
  Open();
  Tap(Named("Privacy"));
  // The second tap on the same link falls into its pause and opens nothing, while Terms has a
  // pause of its own and opens at once.
  Tap(Named("Privacy"));
  Tap(Named("Terms"));
  // Leaves the section with the pause still running. It must run out all the same, so that the
  // last tap opens the link again.
  Choose("Settings");
  Run(1);
  Choose("AboutUs");
  Tap(Named("Privacy"));
  EXPECT_THAT(phone.openedUrls, ElementsAre("https://legal.example/privacy-policy/",
                                            "https://legal.example/terms-of-use",
                                            "https://legal.example/privacy-policy/"));
}

TEST_F(ParentsPage, ALinkIsBlockedForOneSecondAfterEachTryEvenOneThatOpenedNothing) {
  device.build.legalUrl = "https://legal.example";
  Open();
  Object& privacy = Named("Privacy");
  // Waits, taps, and tells whether that tap added an address.
  const auto opensAfter = [&](float seconds) {
    Run(seconds);
    const std::size_t before = phone.openedUrls.size();
    Tap(privacy);
    return phone.openedUrls.size() > before;
  };
  EXPECT_TRUE(opensAfter(0));
  EXPECT_FALSE(opensAfter(0.9f));
  // About 1.05 s after the tap that opened the link. The refused tap at 0.9 s did not begin the
  // pause again, or this one would be refused too.
  EXPECT_TRUE(opensAfter(0.15f));
  Run(1.1f);
  // Opens nothing, yet begins the pause like any other try, so the same two times are checked
  // again after it.
  privacy.Get<LinkOpener>().OnLinkPressed("nowhere");
  EXPECT_FALSE(opensAfter(0.9f));
  EXPECT_TRUE(opensAfter(0.15f));
  EXPECT_THAT(phone.openedUrls, testing::Each("https://legal.example/privacy-policy/"));
}

TEST_F(ParentsPage, TheContactMailNamesTheAppAndItsBuild) {
  device.build.supportMailbox = "help@a.example";
  device.build.amazonSupportMailbox = "amazon@a.example";
  Open();
  Choose("HelpCenter");
  const auto mailFor = [this](const char* applicationId, bool amazon) {
    device.build.applicationId = applicationId;
    device.build.amazonStore = amazon;
    Tap(Named("Contact"));
    // Outlasts the link's pause, so that the next call's tap is taken.
    Run(1.1f);
    // Empties the list as it reads it, so each call sees its own mail. If none was opened, at()
    // throws and the test fails.
    return std::exchange(phone.openedUrls, {}).at(0);
  };
  // The first two parts of the id are dropped and the others become the name: "happy" and "farm"
  // give "Happy farm", with the space written as %20.
  EXPECT_THAT(mailFor("com.velmora.happy.farm", false),
              testing::MatchesRegex(
                  R"(mailto:help@a.example\?subject=Happy%20farm%20build%20[0-9]+%20Feedback)"));
  // An id of two parts leaves no name, so the subject starts with the space before "build". The
  // store flag picks the other mailbox.
  EXPECT_THAT(mailFor("short.id", true),
              testing::StartsWith("mailto:amazon@a.example?subject=%20build%20"));
}

TEST_F(ParentsPage, LinkButtonsOpenTheAddressOfTheirStoreAndNeverAnEmptyOne) {
  EnterScene(R"(
  - name: Links
    components: {OpenURL: {}, OpenUrlByPlatform: {urlIOS: ios, urlAndroid: android, urlAmazon: amazon}})");
  // Has no address set, so of the four presses here only three open something.
  The<OpenURL>().OnUrlButtonPressed();
  The<OpenUrlByPlatform>().OnUrlButtonPressed();
  device.build.amazonStore = true;
  The<OpenUrlByPlatform>().OnUrlButtonPressed();
  // The store flag is still on, but outside Android it does not count, and the editor gets the iOS
  // address.
  phone.platform = Platform::Editor;
  The<OpenUrlByPlatform>().OnUrlButtonPressed();
  EXPECT_THAT(phone.openedUrls, ElementsAre("android", "amazon", "ios"));
}

TEST_F(ParentsPage, MusicSwitchedOffIsStillOffAfterARestart) {
  Open();
  Choose("Settings");
  // Music starts switched on, so three taps give off, on and off, and off is what the restart must
  // keep.
  for (const bool muted : {true, false, true}) {
    Tap(Named("Switch"));
    EXPECT_EQ(BackgroundMusic::IsBackgroundMusicMuted(), muted);
  }
  Restart();
  Open();
  Choose("Settings");
  EXPECT_TRUE(BackgroundMusic::IsBackgroundMusicMuted());
  // The knob has to be drawn on its off side too, not just the setting kept.
  EXPECT_LT(Named("Knob").anchoredPosition.x, 0);
}

TEST_F(ParentsPage, AChosenLanguageShowsAtOnceAndADragChoosesNone) {
  Open();
  Choose("Settings");
  Choose("Notifications");
  EXPECT_EQ(phone.startedIntents.size(), 1u);
  // The list is longer than the screen, so it is dragged up by 3 units at a time until the wanted
  // entry is high enough to tap.
  Choose("Language");
  while (Named("portuguese-brazil").WorldPosition().y < -3) Drag({2, -3}, {2, 0});
  // The drags began on entries of the list, and none of them may count as a choice.
  EXPECT_EQ(TheLocalisation().CurrentLanguage(), "English");

  Tap(Named("portuguese-brazil"));
  // The page that is already open changes its texts, without being entered again.
  EXPECT_EQ(Named("Settings").Child("Text").Get<Text>().text, "Configurações");
  EXPECT_EQ(Named("ChosenLanguage").Get<Text>().text,
            "Language: <color=#ACA9BA>Portuguese-Brazil</color>");
  EXPECT_FALSE(FindObject("Languages"));
}

TEST_F(ParentsPage, NoTextOutgrowsItsPlaceInAnyLanguage) {
  for (const Vec2 pixels : {kUprightPhone, Vec2(1536, 2048)}) {  // Each layout at its narrowest.
    Restart();
    Open(pixels);
    // Shows all pages at once, and the list of languages with them, so that their texts are
    // measured too.
    for (Object* page : Named("Pages").Children()) page->SetActive(true);
    Named("SettingsPage").Child("Languages").SetActive(true);
    Frames();
    for (const Language& language : Localisation::Languages()) {
      TheLocalisation().SetCurrentLanguage(language.name);
      // Written here directly, so that the name of every language is measured in its label.
      Named("ChosenLanguage").Get<Text>().text = "Language: " + std::string(language.name);
      EXPECT_THAT(OverflowingTexts(), testing::IsEmpty()) << language.name << " at " << pixels.x;
    }
  }
}

/// A translation of which every text is too much for a frame to lay out, as a careless or hostile
/// content server could send it. Each text is refused with its line, and shown in English.
TEST_F(ParentsPage, ATranslationTooLongToLayOutIsRefusedWithItsLinesAndThePageStaysInUse) {
  // The refusal's line, and what it says.
  const std::tuple<std::string, std::string, std::string> kinds[] = {
      {std::string(2'000, 'a'), ":2: ", "a text is at most 1024 bytes"},
      {"a" + support::Repeated("\u0301", 100), ":2: ", "a letter carries at most"},
      {support::Repeated("\u202Ex", 20), ":2: ", "a text changes its direction at most"},
      {support::Repeated("line\\n", 20), ":2: ", "a text has at most"},
      {std::string(100'000, 'a'), ":1: ", "bytes long, more than any file"},
  };
  for (const auto& [words, line, bound] : kinds) {
    Restart();
    const std::string honest = TheResources().Read("texts/German.yaml");
    std::string german;
    for (const std::string_view line : Split(honest, '\n')) {
      // Keeps what stands before ": " in each row and puts the same long words behind it, so every
      // key of the real translation is there with a text that must be refused. Blank rows are
      // dropped.
      if (!line.empty())
        german.append(line.substr(0, line.find(": "))).append(": \"" + words + "\"\n");
    }
    AddFile("texts/German.yaml", german);
    TheLocalisation().SetCurrentLanguage("German");
    Open();
    const std::vector<std::string> errors = TakeErrors();
    EXPECT_THAT(errors, Contains(AllOf(StartsWith("texts/German.yaml" + line), HasSubstr(bound))));
    // Nothing but this file may be complained about, so the page itself must open without an
    // error.
    EXPECT_THAT(errors, Each(StartsWith("texts/German.yaml:")));
    // A refused text falls back to English, even though German stays chosen.
    EXPECT_EQ(Named("AboutUs").Child("Text").Get<Text>().text, "About Us") << bound;

    Choose("Settings");
    Choose("Language");
    ASSERT_TRUE(FindObject("Languages")) << bound;
    EXPECT_THAT(TakeErrors(), Each(StartsWith("texts/German.yaml:")));
    Tap(Named("english"));
    EXPECT_EQ(TheLocalisation().CurrentLanguage(), "English") << bound;
    // The earlier errors were taken above, so this shows that changing back to English adds none.
    EXPECT_THAT(TakeErrors(), testing::IsEmpty()) << bound;
  }
}

}  // namespace
