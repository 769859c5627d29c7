/*
 * Plays the shelf's scenes as a user would: it fetches the sample apps, enters the menu, the shelf
 * or the page for parents, and taps. It then compares the cards on screen with the saved scores,
 * the cached files, and the addresses and intents the phone was asked to open. A test that expects
 * cards fetches before it enters the shelf. Some tests remove or damage cached files between those
 * two steps, to see which cards drop out.
 */
#include "game/shelf/shelf_screens.h"

#include <filesystem>

#include "engine/scene/camera.h"
#include "engine/services/files.h"
#include "engine/services/localisation.h"
#include "engine/services/preferences.h"
#include "engine/services/services.h"
#include "engine/ui/scroll_list.h"
#include "game/core/parental_gate.h"
#include "game/core/scene_transition.h"
#include "game/shelf/shelf_button.h"
#include "game/shelf/shelf_cache.h"
#include "support/app_test.h"

namespace {

using namespace TesselUtils;
using namespace TesselUtils::Shelf;
using testing::ElementsAre;
using testing::IsEmpty;

const std::string kGarden = "com.velmora.lumo.garden";
const std::string kTrains = "com.velmora.lumo.trains";
const std::string kBath = "com.velmora.lumo.bath";
const std::string kBand = "com.velmora.lumo.band";

/// The real scenes, with the sample shelf as the build has laid it out.
class ShelfScreens : public support::AppTest {
 protected:
  ShelfScreens() { EnterKept(); }

  // Restart replaces the running app, so a test that restarts has to enter this scene again before
  // it goes on.
  void EnterKept() {
    EnterScene(
        "  - {name: Kept, components: {EscapeButtonClickHandler: {}, PackGameRoutineController: "
        "{}}}");
    Frames();
  }

  // The service object lands in whichever scene is active. A failed ASSERT leaves only this
  // helper, so the calling test still runs on.
  void Fetch() {
    Object::Create("Service").Add<ShelfData>();
    ASSERT_TRUE(RunUntil([] { return *ShelfData::isAllShelfItemsDownloaded; }));
  }
  void EnterMenu() {
    ASSERT_TRUE(app->Start("MainMenu"));
    Run(1.5f);
  }
  // Starts from a scene named Before, so that closing the shelf has a known place to return to.
  // The two seconds leave room for the transition.
  void EnterShelf() {
    EnterScene("  - {name: Nothing}", "Before");
    Frames();
    SceneTransition::_instance().LoadSceneWithTransition("ShelfScene");
    Run(2);
  }
  // Types the year thirty years back, digit by digit, as an adult's year of birth. tm_year counts
  // from 1900, so a value of 125 gives 1900 + 125 - 30 = 1995.
  void PassGate() {
    Run(1);
    const int year = ParentalGate::UnixTimeStampToDateTime(UnixMilliseconds() / 1000.0).tm_year;
    for (const char digit : std::to_string(1900 + year - 30))
      Tap(Named(std::string("Key") + digit));
  }

  /// The banner's app first.
  static std::vector<std::string> Shown() {
    std::vector<std::string> ids;
    for (const ShelfItem* item : FindAllInScene<ShelfItem>()) ids.push_back(item->bundleId);
    return ids;
  }
  // With too few cards, at throws and ends the test instead of reading past the end.
  static ShelfItem& Item(int index) { return *FindAllInScene<ShelfItem>().at(index); }
  static std::string Label(int index) {
    return Item(index).getNowButton->Child("Text").Get<Text>().text;
  }
  // Reads the saved score rather than the one in ShelfItemInfo, so a check on it also proves that
  // the change was stored.
  static int Score(const std::string& id) { return ThePreferences().GetInt("score_" + id); }
  static void Lose(const std::string& file) {
    // remove returns false when there was no such file, so this also proves that the picture had
    // been cached.
    ASSERT_TRUE(std::filesystem::remove(ShelfCache::Folder() + "/" + file));
  }
  // Compares with exactly zero, the resting place, so a button still on its way up does not count.
  static bool ButtonIsUp() { return Named("ShelfButton").anchoredPosition.y == 0; }
};

TEST_F(ShelfScreens, TheMenuButtonRisesOnceTheShelfArrivesAndLeadsThroughTheGateAndBack) {
  TheLocalisation().SetCurrentLanguage("Korean");
  EnterMenu();
  EXPECT_FALSE(ButtonIsUp());
  Fetch();
  ASSERT_TRUE(RunUntil(ButtonIsUp, 4.2f));
  // Its place on this screen: 144 units, a pixel each.
  EXPECT_EQ(Named("ShelfButton").Child("Image").Get<Image>().sprite->Size(), Vec2(144));

  Tap(Named("ShelfButton"));
  Run(2);
  // The tap only brings up the gate; the scene changes once the gate has been passed.
  EXPECT_EQ(ActiveSceneName(), "MainMenu");
  PassGate();
  Run(3);
  EXPECT_THAT(Shown(), ElementsAre(kGarden, kTrains, kBath, kBand));

  Send(InputEvent::Kind::BackKey);
  Run(3);
  EXPECT_EQ(ActiveSceneName(), "MainMenu");
  EXPECT_EQ(Score(kGarden), 992);
  ASSERT_TRUE(ButtonIsUp());
  The<ShelfCanvasController>().HideShelf();
  Run(0.6f);
  // Even a point 300 units above the button's origin is now past the edge at zero, so no part of
  // the button peeks in.
  EXPECT_LT(WorldToScreen(Named("ShelfButton").WorldMatrix() * Vec2(0, 300)).y, 0);
}

TEST_F(ShelfScreens, TheMenuButtonStaysDownWithNothingToInstallOrWithoutItsPictures) {
  Fetch();
  // RunUntil looks before each frame, so a button that rose only briefly would be noticed too.
  const auto staysDown = [this] {
    EnterMenu();
    return !RunUntil(ButtonIsUp, 4);
  };
  phone.installed = {kGarden, kTrains, kBath, kBand};
  EXPECT_TRUE(staysDown());
  // Each case puts back what the one before it took away, so that a single cause keeps the button
  // down.
  phone.installed.clear();
  const Asset<Sprite> badge = std::exchange(*ShelfData::badgeSprite, nullptr);
  EXPECT_TRUE(staysDown());
  ShelfData::badgeSprite = badge;
  Lose(kGarden + "-icon.png");
  EXPECT_TRUE(staysDown());
  EXPECT_TRUE(The<ShelfCanvasController>().badgeShown);
}

TEST_F(ShelfScreens, TheMoreAppsButtonShowsTheLeaderAloneWhenEverythingIsInstalled) {
  phone.installed = {kGarden, kTrains, kBath, kBand};
  Fetch();
  EnterMenu();
  Tap(Named("MoreApps"));
  PassGate();
  Run(3);
  // An installed app gets no card unless it leads, so with all four installed the leader is left
  // alone.
  EXPECT_THAT(Shown(), ElementsAre(kGarden));
}

TEST_F(ShelfScreens, EachShapeOfScreenGetsItsLayoutWithAllOfItInView) {
  struct Case {
    Vec2 pixels;
    std::string banner;
    Vec2 cell;
  };
  const Case cases[] = {{{2048, 1536}, "TabletBanner", {507, 210}},
                        {{1536, 2048}, "TabletBanner", {507, 210}},
                        {{2340, 1080}, "PhoneBanner", {560, 210}},
                        {{1280, 720}, "PhoneBanner", {560, 210}},
                        {{1080, 2340}, "PhoneBanner", {920, 338}}};
  Fetch();
  for (const Case& each : cases) {
    SCOPED_TRACE(each.pixels.x);
    // The size has to change before the shelf is entered, since the layout is checked as the scene
    // sets it up for that screen.
    screen.size = each.pixels;
    EnterShelf();
    ASSERT_EQ(Shown().size(), 4u);
    EXPECT_EQ(Item(0).object().name, each.banner);
    EXPECT_EQ(Item(3).object().Size(), each.cell);
    const auto boundsOf = [](const Object& o) { return o.WorldMatrix().Bounds(o.LocalRect()); };
    for (const ShelfItem* item : FindAllInScene<ShelfItem>()) {
      const Rect card = boundsOf(item->object());
      // The intersection equals the card only if no edge of the card sticks out of the shelf.
      EXPECT_EQ(card.Intersection(boundsOf(Named("Shelf"))), card);
      EXPECT_TRUE(card.Intersection(boundsOf(Named("Close"))).Empty());
    }
  }
}

TEST_F(ShelfScreens, AnInstalledLeaderOpensAndTheOthersLeadToTheStoreOnceASecond) {
  phone.installed = {kGarden, kBath};
  Fetch();
  // With its address cleared, this app has nothing to open, and its tap below must add no entry.
  ShelfData::GetBundleIdInfo(kBand)->url.clear();
  EnterShelf();
  ASSERT_THAT(Shown(), ElementsAre(kGarden, kTrains, kBand));
  EXPECT_EQ(Label(0), "Open");
  EXPECT_EQ(Label(1), "Get now");

  // The first tap starts the installed leader, the second opens the store for the trains app, the
  // third comes within the same second and is ignored, and the last finds no address.
  for (const int index : {0, 1, 1, 2}) Tap(*Item(index).getNowButton);
  ASSERT_EQ(phone.startedIntents.size(), 1u);
  EXPECT_EQ(phone.startedIntents[0].package, kGarden);
  EXPECT_THAT(phone.openedUrls, ElementsAre("market://details?id=" + kTrains));

  Run(1.1f);
  // Garden is still installed but cannot be launched: its tap starts nothing and opens no store
  // page either. The second address comes from the trains button, whose second of rest is over.
  phone.withoutLauncher = {kGarden};
  for (const int index : {0, 1}) Tap(*Item(index).getNowButton);
  EXPECT_EQ(phone.startedIntents.size(), 1u);
  EXPECT_EQ(phone.openedUrls.size(), 2u);
}

TEST_F(ShelfScreens, AStoreButtonRestsForASecondAndItsTapPutsTheOthersFirst) {
  Fetch();
  EnterShelf();
  ShelfItem& tapped = Item(1);
  const std::string id = tapped.bundleId;
  std::map<std::string, int> before;
  // Taken from the running list after the shelf has ordered it, so the comparison below shows the
  // effect of the tap alone.
  for (const std::string& each : Shown()) before[each] = ShelfData::GetBundleIdInfo(each)->score;
  Tap(*tapped.getNowButton);
  for (const auto& [each, score] : before) {
    if (each == id) {
      EXPECT_LT(Score(each), score);
    } else {
      EXPECT_GT(Score(each), score) << each;
    }
  }
  const auto opensAfter = [&](float seconds) {
    Run(seconds);
    const std::size_t before = phone.openedUrls.size();
    Tap(*tapped.getNowButton);
    return phone.openedUrls.size() > before;
  };
  // The refused tap must not start the rest again: 0.9 and 0.15 seconds add up to just over one
  // second since the first tap, and the button works.
  EXPECT_FALSE(opensAfter(0.9f));
  EXPECT_TRUE(opensAfter(0.15f));
  EXPECT_THAT(phone.openedUrls, testing::Each("market://details?id=" + id));
}

TEST_F(ShelfScreens, AnIdentifierThatIsNoPackageNameReachesNeitherTheStoreNorAnIntent) {
  Fetch();
  // These cover an added query parameter, a blank, an empty part, a dot at the end, a part that
  // starts with a digit, and a name without a dot.
  for (const std::string id : {"a.b&referrer=x", "a.b c", "a..b", "a.b.", "a.1", "ab", ""}) {
    ShelfData::apps->at(0)->bundleId = ShelfData::apps->at(1)->bundleId = id;
    phone.installed.clear();
    EnterShelf();
    // With nothing installed this button leads to the store; with the identifier installed, the
    // leader's button below would start an intent instead. Both paths have to refuse it.
    Tap(*Item(1).getNowButton);
    phone.installed = {id};
    EnterShelf();
    Tap(*Item(0).getNowButton);
  }
  // Seven identifiers, each tapped once on either path.
  EXPECT_EQ(TimesLogged("not a package name"), 14);
  EXPECT_THAT(phone.openedUrls, IsEmpty());
  EXPECT_THAT(phone.startedIntents, IsEmpty());
}

TEST_F(ShelfScreens, AnEndlessDescriptionIsCutBetweenTwoCharacters) {
  Fetch();
  std::string& description = ShelfData::apps->at(0)->description = "a";
  // Each accent takes two bytes in UTF-8, so the text has 1 + 400 * 2 = 801 bytes, and a cut after
  // whole characters leaves an odd length. A cut at an even length would split an accent and fail
  // the EndsWith below.
  for (int accent = 0; accent < 400; ++accent) description += "\u0301";
  EnterShelf();
  EXPECT_LT(Item(0).description->text.size(), description.size());
  EXPECT_THAT(Item(0).description->text, testing::EndsWith("\u0301"));
}

TEST_F(ShelfScreens, AppsWithoutAPictureAreLeftOutAndAnEmptyScreenStillCloses) {
  // Nothing has been fetched yet, so the shelf opens without cards, and its close button still has
  // to work.
  EnterShelf();
  EXPECT_THAT(Shown(), IsEmpty());
  Tap(Named("Close"));
  Run(2);
  EXPECT_EQ(ActiveSceneName(), "Before");

  Fetch();
  Lose(kGarden + "-banner.png");
  // Points the icon at a file that is no picture. Garden lacks its banner, so the trains app moves
  // up to lead.
  ShelfData::GetBundleIdInfo(kBath)->icon = "content.en.json";
  EnterShelf();
  EXPECT_THAT(Shown(), ElementsAre(kTrains, kBand));
}

TEST_F(ShelfScreens, ADamagedCachedPictureIsLeftOutAndFetchedAgainAtTheNextStart) {
  Fetch();
  // ReplaceFile returns something that tests false on success, hence ASSERT_FALSE. Six bytes start
  // like a PNG but end before its size.
  ASSERT_FALSE(ReplaceFile(ShelfCache::Folder() + "/" + kGarden + "-banner.png", "\x89PNG\r\n"));
  ASSERT_FALSE(ReplaceFile(ShelfCache::Folder() + "/" + kBath + "-icon.png", ""));
  EnterShelf();
  EXPECT_THAT(Shown(), ElementsAre(kTrains, kBand));
  EXPECT_EQ(TimesLogged("is no picture and is fetched again at the next start"), 2);

  // The damaged files were dropped from the cache, so fetching after the restart brings them back
  // and all four cards return.
  Restart();
  EnterKept();
  Fetch();
  EnterShelf();
  EXPECT_THAT(Shown(), ElementsAre(kGarden, kTrains, kBath, kBand));
}

TEST_F(ShelfScreens, APictureOfAnySizeTakesNoMoreThanItsPlaceAndOneTooLargeIsForgotten) {
  Fetch();
  const auto claim = [](const std::string& file, int width, int height) {
    ASSERT_FALSE(ReplaceFile(ShelfCache::Folder() + "/" + file, support::PngHeader(width, height)));
  };
  claim(kGarden + "-banner.png", 8192, 8192);
  claim(kGarden + "-icon.png", 8192, 8192);
  claim(kTrains + "-icon.png", 8192, 4096);
  // One pixel over the limit on one side is enough to be refused, however small the other side is;
  // 8192 still passes.
  claim(kBath + "-icon.png", 8193, 10);
  EnterShelf();
  EXPECT_THAT(Shown(), ElementsAre(kGarden, kTrains, kBand));
  EXPECT_EQ(Item(0).icon->sprite->Size(), Vec2(864));
  // The shape is kept while the longer side shrinks to its place: 8192 by 4096 becomes 544 by 272.
  EXPECT_EQ(Item(1).icon->sprite->Size(), Vec2(544, 272));
  EXPECT_EQ(Item(2).icon->sprite->Size(), Vec2(390));
  EXPECT_EQ(TimesLogged("The cached picture " + kBath + "-icon.png is no picture"), 1);
  EXPECT_FALSE(ShelfCache::Has(kBath + "-icon.png"));

  EnterMenu();
  ASSERT_TRUE(RunUntil(ButtonIsUp, 4.2f));
  // The same icon that filled 864 pixels on the shelf is fitted anew to the button's 144.
  EXPECT_EQ(Named("ShelfButton").Child("Image").Get<Image>().sprite->Size(), Vec2(144));
}

TEST_F(ShelfScreens, OnlyCardsNearTheViewHoldAPictureAndLeavingDropsWhatWaits) {
  Fetch();
  for (int i = 0; i < 40; ++i) {
    // Copies the entry, so that the new identifier does not change the trains app itself.
    auto more = std::make_shared<ShelfData::ShelfItemInfo>(*ShelfData::GetBundleIdInfo(kTrains));
    more->bundleId = "x.more" + std::to_string(i);
    ShelfData::apps->push_back(more);
  }
  const auto pictured = [] {
    int count = 0;
    for (const ShelfItem* item : FindAllInScene<ShelfItem>())
      count += item->icon->sprite != nullptr;
    return count;
  };
  // Decodes to fit run at low priority, so holding that work back lets the test count how many
  // pictures the shelf asked for.
  work.holdLow = true;
  EnterShelf();
  const std::size_t asked = work.Held();
  EXPECT_GT(asked, 6u);
  EXPECT_LT(asked, 30u);
  work.RunHeld();
  Frames(2);
  // Every held decode ends up as the picture of one card, so none was asked for twice or in vain.
  EXPECT_EQ(pictured(), static_cast<int>(asked));

  ScrollList& list = *FindAllInScene<ScrollList>().at(0);
  list.JumpTo(list.MaxOffset());
  Frames(2);
  work.RunHeld();
  Frames(2);
  // The first card gives up its picture once it is far from the view, which keeps the count
  // bounded however long the list grows.
  EXPECT_FALSE(Item(0).icon->sprite);
  EXPECT_TRUE(Item(40).icon->sprite);
  EXPECT_LT(pictured(), 30);

  // Back at the top, the screen goes while its decodes wait.
  list.JumpTo(0);
  Frames(2);
  ASSERT_GT(work.Held(), 0u);
  Tap(Named("Close"));
  Run(2);
  // Read after the screen has gone. The held pieces still run below, but a decode that was let go
  // must stop before it raises this counter.
  const int begun = *screen.decodesBegun;
  work.RunHeld();
  EXPECT_EQ(*screen.decodesBegun, begun);
}

TEST_F(ShelfScreens, LabelsFollowTheLanguage) {
  // Language, button label, banner label and title font. Malayalam shows the English labels.
  const std::array<std::string, 4> cases[] = {{"Filipino", "Kunin mo", "Inirekomenda", ""},
                                              {"Malayalam", "Get now", "Featured", ""},
                                              {"Thai", "รับ", "แนะนำ", "Noto Sans Thai"}};
  Fetch();
  for (const auto& [language, getNow, featured, font] : cases) {
    TheLocalisation().SetCurrentLanguage(language);
    EnterShelf();
    EXPECT_EQ(Label(1), getNow);
    EXPECT_EQ(Item(0).featuredText->text, featured);
    EXPECT_EQ(Item(1).title->font, font);
  }
  TheLocalisation().SetCurrentLanguage("Arabic");
  EnterShelf();
  // These bytes are U+202D, the left-to-right override, which makes the typesetter keep the
  // characters in the order given.
  EXPECT_THAT(Label(0), testing::StartsWith("\xE2\x80\xAD"));
}

class ParentsList : public ShelfScreens {
 protected:
  // The cell template hangs under an inactive object, so it is not counted among the cards shown.
  // The text in others goes in front, as further objects at the same level, and needs the same
  // indent.
  void Enter(const std::string& others = "") {
    EnterScene(others + R"(
  - {name: Templates, active: false, children: [{extends: scenes/shelf/cell}]}
  - name: Page
    components:
      Canvas: {}
      ShelfForParents:
        {smallBannerTemplate: /Templates/Cell, bigBannerTemplate: Banner, allGames: Grid, loadingLayer: Loading}
    children:
      - {extends: scenes/shelf/banner}
      - {name: Grid}
      - {name: Loading}
      - {name: Close, size: [90, 90], position: [800, 0], components: {Button: {onClick: ["Page:OnCloseButtonPresses"]}}}
)");
  }
};

TEST_F(ParentsList, ShowsInstalledAppsTooAndClosesStraightToTheMenu) {
  phone.installed = {kGarden};
  Fetch();
  Lose(kBath + "-icon.png");
  Enter();
  Frames(5);
  EXPECT_THAT(Shown(), ElementsAre(kTrains, kBand, kGarden));
  // A missing file is reported differently from a damaged one, so the second message must not
  // appear.
  EXPECT_EQ(TimesLogged("TEXTURE NOT FOUND"), 1);
  EXPECT_FALSE(FindObject("Loading"));
  EXPECT_EQ(TimesLogged("is no picture"), 0);

  Tap(Named("Close"));
  // Checked right after the tap, without running on: this page leaves with neither a gate nor a
  // transition.
  EXPECT_EQ(ActiveSceneName(), "MainMenu");
  // The leader starts at 995, and a close without a tap costs it two points.
  EXPECT_EQ(Score(kTrains), 993);
}

TEST_F(ParentsList, ADamagedBannerIsLeftOutAndForgotten) {
  Fetch();
  const std::string banner = ShelfCache::Folder() + "/" + kGarden + "-banner.png";
  ASSERT_FALSE(ReplaceFile(banner, "GIF89a"));
  Enter();
  Frames(5);
  EXPECT_THAT(Shown(), ElementsAre(kTrains, kBath, kBand));
  EXPECT_EQ(TimesLogged("The cached picture " + kGarden + "-banner.png is no picture"), 1);
  EXPECT_FALSE(FileExists(banner));
}

TEST_F(ParentsList, WithoutAppsItAsksAServiceInItsSceneToFetchThem) {
  // The service is in the scene but disabled, and nothing here calls Fetch, so the apps can arrive
  // only if the page sets it to work.
  Enter("  - {name: ShelfData, components: {ShelfData: {enabled: false}}}");
  EXPECT_TRUE(RunUntil([] { return *ShelfData::canShowShelf; }));
}

}  // namespace
