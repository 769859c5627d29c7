/*
 * Plays the intro scene against a loopback server and checks when it leads to the menu, when it
 * stands after a failure, and what stays in the cache. A test sets the server's reply with Serve,
 * calls Launch, and then waits with ReachesTheMenu or ExpectToStand. Several launches in one test
 * act as successive starts of one installation: the data folder and the server's list of requests
 * carry over, while Launch clears the log. Counts of log lines therefore speak of the latest
 * launch, and counts of requests of the whole test.
 */
#include <filesystem>
#include <fstream>

#include "desktop/curl_web.h"
#include "engine/services/content_bundle.h"
#include "engine/services/files.h"
#include "engine/services/services.h"
#include "engine/ui/canvas.h"
#include "game/core/native_bindings.h"
#include "game/core/scene_transition.h"
#include "game/flow/intro_scene.h"
#include "game/flow/pack_carousel.h"
#include "game/flow/scene_changer.h"
#include "support/app_test.h"
#include "support/loopback_server.h"
#include "support/scratch.h"

namespace {

using Reply = support::LoopbackServer::Reply;
using TesselUtils::SceneTransition;

/// Whether a change of scene is under way, or its fade not yet gone.
bool Fading() {
  return SceneTransition::IsChangingScene() ||
         SceneTransition::_instance().imageForTransition().takesTouches;
}

/// The real intro scene and a real server, whose bundle holds a bare menu.
class Intro : public support::AppTest {
 protected:
  // The server is a member, so it is already running when this body asks for its address. The
  // address must be in place before Launch starts the app.
  Intro() {
    device.build.contentUrl = server.Url("/");
    frameSeconds = 0.05f;
  }

  /// Starts the app, and plays until it asks for the bundle.
  void Launch() {
    // The log is cleared between the restart and the start. An earlier launch has logged the same
    // path, and its line would end the wait below too soon. The wait reads the app's log and not
    // the server's requests, so it also works offline with a cached bundle. A failed ASSERT leaves
    // only this function; the calling test goes on.
    Restart(false);
    log.clear();
    ASSERT_TRUE(app->Start("Intro"));
    ASSERT_TRUE(RunUntil([this] { return TimesLogged(path) == 1; }));
  }
  void ExpectToStand() {
    EXPECT_TRUE(RunUntilServed([this] { return TimesLogged("Download failed") > 0; }));
    // Five more seconds give a second attempt or a late change of scene the time to show, which
    // the checks after it rule out. The last one makes sure that the transition's image no longer
    // catches touches over the intro.
    Run(5);
    EXPECT_EQ(TimesLogged("Download failed"), 1);
    EXPECT_EQ(ActiveSceneName(), "Intro");
    EXPECT_FALSE(TesselUtils::SceneTransition::_instance().imageForTransition().takesTouches);
  }
  static float BarAlpha() { return Named("ProgressBar").Get<CanvasGroup>().alpha; }
  static float BarFill() { return Named("progress").Get<Image>().fillAmount; }
  bool FillsTo(float share) {
    return RunUntilServed([share] { return std::abs(BarFill() - share) < 0.01f; });
  }
  /// And the transition has seen it come.
  bool ReachesTheMenu() {
    // Three stages in order: the change begins, which may have to wait for the server, then the
    // menu is the active scene, then the transition logs its fade out. The tests that end a start
    // under the fade stop between the first stage and the last.
    return RunUntilServed(TesselUtils::SceneTransition::IsChangingScene) &&
           RunUntil([] { return ActiveSceneName() == "MainMenu"; }, 1) &&
           RunUntil([this] { return TimesLogged("fading out white") > 0; }, 1);
  }

  /// The shipped pack routine holds the real packs: the first two stand for all. Filling keeps
  /// apart what a reader of the file might hold at once.
  static std::string Packs(const char* princess) {
    const std::string filling(100'000, 'x');
    // The order of the entries matters. Damage changes the princess's file on disk while the app
    // runs, and a buffered read of the menu or the dress-up scene must not have fetched its old
    // bytes already. That is why 100,000 bytes stand on either side of it.
    return support::ZipOf({
        {"scenes/MainMenu.yaml", R"(
children:
  - {name: EventSystem, components: {EventSystem: {}}}
  - {name: Ways, components: {SceneChanger: {thisScene: dressing}}})"},
        {"filling.txt", filling},
        {"packs/princess/character.yaml", princess},
        {"more-filling.txt", filling},
        {"scenes/dress-up.yaml", R"(
children:
  - {name: EventSystem, components: {EventSystem: {}}}
  - {name: Place, components: {InitForPackObjects: {nameOfObject: character}}})"},
        {"packs/pirate/character.yaml", "children: [{name: Pirate}]"},
        {"packs/pirate/closet.yaml", ""},
        {"packs/princess/closet.yaml", ""},
    });
  }
  /// Chooses the pack in the menu, and says whose character the scene after it shows.
  std::string Play(int pack) {
    // In these tests pack 0 is the pirate and pack 1 the princess.
    Scroll::PackWithIdSelected(pack);
    SceneChanger::MoveToNewScene();
    if (!RunUntil([] { return !Fading(); }, 5)) return "still changing";
    Run(0.5f);
    const Object* place = FindObject("Place");
    // Without a Place the dress-up scene is not there, and the name of the active scene tells
    // where the child ended up: a refused pack gives "MainMenu". With one, its first child is the
    // loaded character file and the child of that is the named object, such as "Pirate".
    const std::string seen = !place                      ? ActiveSceneName()
                             : place->Children().empty() ? "nobody"
                                                         : place->Child(0).Child(0).name;
    if (place) {
      // Only a pack that opened needs the way back. Both cases then wait for the menu with its
      // fade gone, so that Play can be called again at once.
      EXPECT_TRUE(SceneTransition::_instance().LoadSceneWithTransition("MainMenu"));
    }
    EXPECT_TRUE(RunUntil([] { return ActiveSceneName() == "MainMenu" && !Fading(); }, 5));
    return seen;
  }
  /// Changes a byte of a file in the cached copy, where the copy that serves reads it.
  void Damage(const std::string& file) const {
    const std::string copy =
        PersistentDataFolder() + "/" + name + "-scene/" + std::string(32, '0') + ".bundle";
    std::fstream zip(copy, std::ios::in | std::ios::out | std::ios::binary);
    // Reading through the buffer's iterators leaves the stream's own state alone, so the seek and
    // the write below still work on it.
    const std::string bytes((std::istreambuf_iterator<char>(zip)), {});
    // The file is stored as it is, after its own header, which its name ends.
    const auto at = bytes.find(file);
    ASSERT_NE(at, std::string::npos);
    // ZIP stores its numbers with the low byte first. The casts keep a byte of 128 or more from
    // turning negative and spoiling the sum.
    const auto word = [&bytes](std::size_t from) {
      return static_cast<unsigned char>(bytes[from]) | static_cast<unsigned char>(bytes[from + 1])
                                                           << 8;
    };
    // A local header has 30 fixed bytes before the name, with the length of the name at 26 and
    // that of the extra field at 28. For scenes/MainMenu.yaml the name takes 20 bytes, so without
    // an extra field the content starts 50 bytes after the header's start.
    const std::size_t header = at - 30;
    zip.seekp(static_cast<std::streamoff>(header + 30 + word(header + 26) + word(header + 28)));
    // One byte is overwritten in place, so sizes and offsets still agree and only the content
    // differs from its checksum.
    zip.put('~');
  }

  static constexpr char kMenu[] =
      "children: [{name: Tile}, {name: EventSystem, components: {EventSystem: {}}}]";
  support::LoopbackServer server;
  // Members are initialised in the order of their declaration, and path is built from name, so
  // name has to stay above it.
  const std::string name = Load<BundlesController>("BundlesController")->productName;
  const std::string path = "/" + device.build.applicationId + "/android/" +
                           MyNativeBindings::GetBuildNumber() + "/" + name + ".bundle";
  // The filling makes the bundle larger than 100,000 bytes, so that a quarter, a half or the first
  // 5000 bytes are real stops on the way.
  const std::string bundle =
      support::ZipOf({{"scenes/MainMenu.yaml", kMenu}, {"filling.txt", std::string(100'000, 'x')}});
};

TEST_F(Intro, ItsBarFollowsTheFirstDownloadAndTheSecondStartNeedsNoNetwork) {
  // With no byte allowed the reply stands still until Allow raises the limit, which lets the bar
  // be checked at 0.25 and 0.75 without a race.
  server.Serve(path, {.body = bundle, .allowedBytes = 0});
  Launch();
  for (const float share : {0.25f, 0.75f}) {
    server.Allow(path, static_cast<std::size_t>(share * bundle.size()));
    ASSERT_TRUE(FillsTo(share));
    EXPECT_EQ(BarAlpha(), 1);
  }
  server.Allow(path, bundle.size());
  ASSERT_TRUE(ReachesTheMenu());

  Network().offline = true;
  Launch();
  Frames(3);
  // A start from the cache has nothing to download, so the bar stays hidden. The single request
  // below covers both launches.
  EXPECT_EQ(BarAlpha(), 0);
  EXPECT_TRUE(ReachesTheMenu());
  EXPECT_EQ(server.Requests().size(), 1u);
}

TEST_F(Intro, StandsAfterEachKindOfFailedDownloadAndTheNextStartSucceeds) {
  // The garbage comes with the default status, like the login page of a public network, so only a
  // look at the content can tell that it is no bundle.
  const std::pair<const char*, Reply> failures[] = {
      {"404", {.body = "Not Found", .status = 404}},
      {"a drop", {.body = bundle, .allowedBytes = 5000, .dropsInsteadOfPausing = true}},
      {"garbage", {"<html>Log in to the hotel's network</html>"}}};
  for (const auto& [what, reply] : failures) {
    SCOPED_TRACE(what);
    server.Serve(path, reply);
    Launch();
    ExpectToStand();
  }

  // Here the connection stays open but nothing follows the first half. The 31 seconds of play
  // leave time for the stalled download to be given up.
  server.Serve(path, {.body = bundle, .allowedBytes = bundle.size() / 2});
  Launch();
  ASSERT_TRUE(FillsTo(0.5f));
  Run(31);
  ExpectToStand();

  server.Serve(path, {bundle});
  Launch();
  EXPECT_TRUE(ReachesTheMenu());
}

TEST_F(Intro, ABundleWhoseMenuIsRefusedIsLetGoOfAndAskedForAgainAtTheNextStart) {
  // Both archives are sound, so the download succeeds and the fault shows only when the menu is
  // built or entered.
  const std::pair<const char*, std::string> menus[] = {
      {"a refused value", "children: [{name: Tile, scale: nan}]"},
      {"no touch", ""},
  };
  for (const auto& [what, menu] : menus) {
    SCOPED_TRACE(what);
    server.Serve(path, {support::ZipOf({{"scenes/MainMenu.yaml", menu}})});
    Launch();
    ASSERT_TRUE(RunUntilServed(SceneTransition::IsChangingScene));
    // A menu that takes no touch has replaced the intro, which comes back and stands.
    ASSERT_TRUE(RunUntil([this] { return TimesLogged("Download failed") > 0; }));
    ExpectToStand();
    TakeErrors();
    EXPECT_EQ(TimesLogged("The bundle " + name + " is let go of"), 1);
    EXPECT_FALSE(FolderExists(PersistentDataFolder() + "/" + name + "-scene"));
  }
  server.Serve(path, {bundle});
  Launch();
  EXPECT_TRUE(ReachesTheMenu());
  // Two refused bundles and the good one: a refused copy is not kept, so each start had to ask
  // again.
  EXPECT_EQ(server.Requests().size(), 3u);
}

TEST_F(Intro, ABundleWhoseStartEndedBeforeItsMenuIsAskedForAgain) {
  server.Serve(path, {bundle});
  Launch();
  // Waits for the moment when the change has begun but the menu has not been confirmed. The
  // restart in the next Launch then acts like an app that died there.
  ASSERT_TRUE(RunUntilServed([this] {
    return TimesLogged("fading out white") == 0 && SceneTransition::IsChangingScene();
  }));
  Launch();  // The first start ended under the fade.
  EXPECT_EQ(TimesLogged("did not lead to a scene, and is asked for again"), 1);
  EXPECT_TRUE(ReachesTheMenu());
  EXPECT_EQ(server.Requests().size(), 2u);
  Launch();
  EXPECT_TRUE(ReachesTheMenu());
  // The third start takes the copy that has by now reached the menu, so the count stays at two.
  EXPECT_EQ(server.Requests().size(), 2u);
}

TEST_F(Intro, ABundleThatReachedTheMenuOnceCostsNoSecondDownloadWhenALaterStartEndsUnderTheFade) {
  server.Serve(path, {bundle});
  Launch();
  ASSERT_TRUE(ReachesTheMenu());
  Launch();
  // The same interruption as in the test before, but this bundle has led to the menu once. That is
  // enough to trust it, so no message and no request follow.
  ASSERT_TRUE(RunUntilServed([this] {
    return TimesLogged("fading out white") == 0 && SceneTransition::IsChangingScene();
  }));
  Launch();  // The second start ended under the fade.
  EXPECT_EQ(TimesLogged("did not lead to a scene, and is asked for again"), 0);
  EXPECT_TRUE(ReachesTheMenu());
  EXPECT_EQ(server.Requests().size(), 1u);
}

TEST_F(Intro, AnUpdateThatCannotBeUsedFallsBackOnTheLastBundleThatReachedTheMenu) {
  server.Serve(path, {bundle});
  Launch();
  ASSERT_TRUE(ReachesTheMenu());

  // The next build names new content, which its server gets wrong at first.
  const std::string update = name.substr(0, name.size() - 1) + "_";
  const std::string updatePath = path.substr(0, path.rfind('/') + 1) + update + ".bundle";
  std::vector<std::pair<std::string, std::string>> files;
  // The app takes the bundle's name from its shipped resources, so these are packed anew with that
  // one file replaced.
  for (const std::string& file : device.shipped->List()) {
    files.emplace_back(file, file == "BundlesController.yaml" ? "productName: " + update
                                                              : device.shipped->Read(file).value());
  }
  const engine::StopFlag never{false};
  device.shipped = engine::ContentBundle::Check(
                       "shipped", std::make_shared<const std::string>(support::ZipOf(files)), never)
                       .bundle;
  server.Serve(updatePath,
               {support::ZipOf({{"scenes/MainMenu.yaml", "children: [{scale: nan}]"}})});
  // Launch waits for the path of the first bundle, so this start is written out with the new one.
  Restart(false);
  ASSERT_TRUE(app->Start("Intro"));
  ASSERT_TRUE(RunUntil([&] { return TimesLogged(updatePath) == 1; }));
  ASSERT_TRUE(RunUntilServed(SceneTransition::IsChangingScene));
  ASSERT_TRUE(RunUntil([this] { return TimesLogged("is let go of") == 1; }, 2));
  ASSERT_TRUE(RunUntilServed([this] { return TimesLogged("serves instead") == 1; }));
  TakeErrors();
  ASSERT_TRUE(RunUntil([] { return ActiveSceneName() == "MainMenu"; }, 2));
  ASSERT_TRUE(RunUntil([this] { return TimesLogged("faded out") == 1; }, 2));
  EXPECT_EQ(TimesLogged("The bundle " + update + " is let go of"), 1);
  EXPECT_EQ(TimesLogged("The earlier bundle " + name + " serves instead"), 1);
  EXPECT_FALSE(SceneTransition::_instance().imageForTransition().takesTouches);

  server.Serve(updatePath, {bundle});
  Restart(false);
  // The start before has logged updatePath too, and without this the wait below would be over at
  // once.
  log.clear();
  ASSERT_TRUE(app->Start("Intro"));
  ASSERT_TRUE(RunUntil([&] { return TimesLogged(updatePath) == 1; }));
  EXPECT_TRUE(ReachesTheMenu());
  EXPECT_EQ(TimesLogged("serves instead"), 0);
  // The earlier bundle was kept as the fallback and goes only now that the update has reached the
  // menu itself.
  EXPECT_FALSE(FolderExists(PersistentDataFolder() + "/" + name + "-scene"));
  EXPECT_TRUE(FolderExists(PersistentDataFolder() + "/" + update + "-scene"));
}

TEST_F(Intro, APackRefusedAfterTheMenuCostsOnlyThatPackUntilAMendedBundleReplacesIt) {
  const std::string entry = PersistentDataFolder() + "/" + name + "-scene";

  server.Serve(path, {Packs("children: [{name: Princess, scale: nan}]")});
  Launch();
  ASSERT_TRUE(ReachesTheMenu());
  // The refused princess does not show at the launch, because a pack is read only when it is
  // played.
  EXPECT_EQ(Play(0), "Pirate");
  EXPECT_EQ(Play(1), "MainMenu") << "the child is back in the menu";
  EXPECT_THAT(TakeErrors(),
              testing::Contains(testing::StartsWith("Cannot load the character of pack princess")));
  EXPECT_EQ(Play(0), "Pirate") << "the other packs play on";
  // The cached copy stays, since the menu and the other packs still work from it.
  EXPECT_TRUE(FolderExists(entry));

  Network().offline = true;
  Launch();
  ASSERT_TRUE(ReachesTheMenu());
  EXPECT_EQ(Play(0), "Pirate");
  EXPECT_EQ(server.Requests().size(), 1u);

  // A copy from the server whose menu is refused leaves the child what the cached one gave.
  Network().offline = false;
  // The refused pack makes the app ask the server again although it has a copy. This answer is
  // worse than the cached one, so the cached one has to serve on.
  server.Serve(path, {support::ZipOf({{"scenes/MainMenu.yaml", "children: [{scale: nan}]"}})});
  Launch();
  ASSERT_TRUE(RunUntilServed(SceneTransition::IsChangingScene));
  ASSERT_TRUE(RunUntil([this] { return TimesLogged("is let go of") == 1; }, 2));
  ASSERT_TRUE(RunUntilServed([this] { return TimesLogged("serves instead") == 1; }));
  TakeErrors();
  ASSERT_TRUE(RunUntil([] { return ActiveSceneName() == "MainMenu" && !Fading(); }, 5));
  EXPECT_EQ(Play(0), "Pirate");
  EXPECT_EQ(server.Requests().size(), 2u);

  server.Serve(path, {Packs("children: [{name: Princess}]")});
  Launch();
  ASSERT_TRUE(ReachesTheMenu());
  EXPECT_EQ(server.Requests().size(), 3u) << "the server is asked again";
  EXPECT_EQ(Play(1), "Princess");
  Launch();
  ASSERT_TRUE(ReachesTheMenu());
  EXPECT_EQ(server.Requests().size(), 3u) << "and then no more";
  EXPECT_EQ(Play(1), "Princess");
  EXPECT_FALSE(FileExists(entry + "/candidate.bundle"));
}

TEST_F(Intro, AFileThatCannotBeReadThisTimeDeletesNothing) {
  const std::string entry = PersistentDataFolder() + "/" + name + "-scene";
  server.Serve(path, {Packs("children: [{name: Princess}]")});
  Launch();
  ASSERT_TRUE(ReachesTheMenu());
  Damage("packs/princess/character.yaml");
  EXPECT_EQ(Play(1), "MainMenu");
  EXPECT_THAT(
      TakeErrors(),
      testing::Contains(testing::HasSubstr("cannot read packs/princess/character.yaml this time")));
  EXPECT_EQ(Play(0), "Pirate");
  // A failed read proves nothing about the content, so neither the copy is dropped nor a new
  // download asked for.
  EXPECT_FALSE(FileExists(PersistentDataFolder() + "/ask-again-bundle"));

  // Before the menu, with no other bundle to fall back on.
  ASSERT_TRUE(FolderExists(entry));
  // With the entry and the menu-bundle file gone, the next launch downloads afresh and has no
  // earlier bundle to turn to.
  std::filesystem::remove_all(entry);
  std::filesystem::remove(PersistentDataFolder() + "/menu-bundle");
  Launch();
  ASSERT_TRUE(RunUntilServed(SceneTransition::IsChangingScene));
  // The change has begun but the menu is not read yet, so the damage meets the first read of that
  // file.
  Damage("scenes/MainMenu.yaml");
  EXPECT_TRUE(RunUntil([this] { return TimesLogged("Download failed") == 1; }, 3));
  EXPECT_THAT(TakeErrors(),
              testing::Contains(testing::HasSubstr("cannot read scenes/MainMenu.yaml this time")));
  EXPECT_TRUE(FolderExists(entry));
  EXPECT_FALSE(FileExists(PersistentDataFolder() + "/trial-bundle"));
}

TEST_F(Intro, StartsWithItsShippedResourcesServedFromAnArchive) {
  std::vector<std::pair<std::string, std::string>> files;
  for (const std::string& file : device.shipped->List()) {
    files.emplace_back(file, device.shipped->Read(file).value());
  }
  const engine::StopFlag never{false};
  device.shipped = engine::ContentBundle::Check(
                       "shipped", std::make_shared<const std::string>(support::ZipOf(files)), never)
                       .bundle;
  // Stops here if the packed resources were not accepted, so that the launch does not fail for a
  // less clear reason.
  ASSERT_TRUE(device.shipped);
  server.Serve(path, {bundle});
  Launch();
  EXPECT_TRUE(ReachesTheMenu());
}

TEST_F(Intro, NewContentTakesThePlaceOfTheOldInTheCache) {
  const auto entryOf = [](const std::string& bundleName) {
    return PersistentDataFolder() + "/" + bundleName + "-scene";
  };
  // This name differs from the current one only in its last character and counts as its older
  // version, so its whole folder goes, the .part file included. The unrelated bundle below must
  // survive.
  const std::string earlier = entryOf(name.substr(0, name.size() - 1) + "_");
  const std::string another = entryOf("lumo-pip-extras");
  for (const std::string& file :
       {earlier + "/0.bundle", earlier + "/0.bundle.part", another + "/0.bundle"}) {
    // ReplaceFile returns something that tests true when it fails, so false means that the file
    // was written.
    ASSERT_FALSE(ReplaceFile(file, bundle));
  }
  server.Serve(path, {bundle});
  Launch();
  ASSERT_TRUE(ReachesTheMenu());
  EXPECT_FALSE(FolderExists(earlier));
  EXPECT_TRUE(FolderExists(another));
  EXPECT_TRUE(TesselUtils::ContentBundleManager::IsBundleDownloaded(name));
}

TEST_F(Intro, LeadsToTheMenuThoughNothingCanBeSaved) {
  const support::ScratchFolder scratch;
  // The data folder is placed beneath a plain file, where no folder can be created whatever the
  // user's rights are.
  const std::string own = std::exchange(device.dataFolder, scratch.Write("file", "") + "/data");
  server.Serve(path, {bundle});
  Launch();
  EXPECT_TRUE(ReachesTheMenu());
  EXPECT_EQ(TimesLogged("Cannot cache the bundle"), 1);
  // The app ends before the folder is put back, so nothing it does while closing reaches the real
  // one.
  app.reset();
  device.dataFolder = own;
}

TEST_F(Intro, TheTwoThatDownloadNothingLeadOnWhenTheirAnimationEnds) {
  for (const char* objects :
       {"  - {name: Start, components: {IntroScene: {introAnimationData: intro/opening}}}", R"(
  - {name: Packs, components: {PackGameRoutineController: {}, SceneChanger: {thisScene: menu}}}
  - name: Opening
    components:
      Canvas: {}
      UiSkeleton: {skeleton: intro/opening}
      IntroComponent: {uiSkeleton: ., animation: intro})"}) {
    SCOPED_TRACE(objects);
    Restart(false);
    // Cleared for each round, so that at, which throws for a missing entry, proves that this round
    // set the switch.
    phone.analytics.clear();
    AddFile("scenes/MainMenu.yaml", "extends: stage");
    EnterScene(objects);
    Run(2);
    EXPECT_FALSE(phone.analytics.at(AnalyticsSwitch::UsageAnalytics));
    // After two seconds the animation is still playing, so the scene must not have changed yet.
    EXPECT_EQ(ActiveSceneName(), "Test");
    EXPECT_TRUE(RunUntil([] { return ActiveSceneName() == "MainMenu"; }));
  }
}

}  // namespace
