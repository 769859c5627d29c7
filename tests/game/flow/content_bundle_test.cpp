/*
 * Runs the download of content bundles against a server on this machine, from the first request to
 * the opening of a scene out of the bundle. The fixture points the build's address at the server,
 * and StartAgain plays a new start of the game with the cache left in place. Begin starts a
 * download whose callbacks fill progress and outcomes, and Outcome runs frames until it has ended.
 * The tests vary what the server sends, the network, the files in the cache and the moment when
 * background work is done, and count the requests to tell the cache from the network.
 */
#include <filesystem>
#include <thread>

#include "desktop/curl_web.h"
#include "engine/assets/resources.h"
#include "engine/services/content_bundle.h"
#include "engine/services/files.h"
#include "engine/services/preferences.h"
#include "engine/services/services.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "game/core/native_bindings.h"
#include "game/flow/clear_cache.h"
#include "game/flow/content_bundle_manager.h"
#include "game/flow/intro_scene.h"
#include "support/app_test.h"
#include "support/loopback_server.h"
#include "support/scratch.h"

namespace {

namespace fs = std::filesystem;
using engine::TheResources;
using engine::Unowned;
using TesselUtils::ContentBundleManager;
using testing::ElementsAre;
using testing::IsEmpty;

class ContentBundleTest : public support::AppTest {
 protected:
  ContentBundleTest() {
    // The address has to be set before the start, which enters the scene with the manager.
    device.build.contentUrl = server.Url("/");
    StartAgain();
  }

  void StartAgain() {
    Restart(false);
    EnterScene(kManager);
    Frames();
  }

  // The address holds the application, the platform and the build number, so each build asks for
  // its own bundles.
  std::string PathOf(const std::string& name) const {
    return "/" + device.build.applicationId + "/android/" + MyNativeBindings::GetBuildNumber() +
           "/" + name + ".bundle";
  }

  // Forgets the download before, then starts the routine on the manager, which a new start or
  // scene may have replaced since.
  void Begin(const std::string& name = "toys") {
    progress.clear();
    outcomes.clear();
    The<ContentBundleManager>().StartRoutine(ContentBundleManager::DownloadBundle(
        name, Unowned([this](float share) { progress.push_back(share); }),
        Unowned(
            [this](auto, bool cached) { outcomes.push_back(cached ? "cached" : "downloaded"); }),
        Unowned([this] { outcomes.push_back("failed"); })));
  }

  /// The one outcome of the download that was begun.
  std::string Outcome() {
    RunUntilServed([&] { return !outcomes.empty(); });
    // A few frames more, in which a second callback would show itself. None and more than one give
    // the same text, which no test expects.
    Frames(5);
    return outcomes.size() == 1 ? outcomes[0] : "not one outcome";
  }

  std::string Download(const std::string& name = "toys") {
    Begin(name);
    return Outcome();
  }

  static constexpr char kManager[] =
      "- {name: Bundles, components: {ContentBundleManager: {}, ClearCache: {}}}";
  // The filling lies in the zip uncompressed. The tests rely on that size when they stop after
  // 5000 bytes or change the byte at 50,000.
  const std::string toys = support::ZipOf({{"scenes/Toys.yaml", "children: [{name: Ball}]"},
                                           {"filling.txt", std::string(100'000, 'x')}});
  support::LoopbackServer server;
  std::vector<float> progress;
  std::vector<std::string> outcomes;
};

TEST_F(ContentBundleTest, AFirstStartShowsProgressAndASecondNeedsNoNetwork) {
  // The server knows the bundle but sends none of its body until Allow raises the limit, so the
  // test decides how far the progress gets.
  server.Serve(PathOf("toys"), {.body = toys, .allowedBytes = 0});
  Begin();
  for (const float share : {0.25f, 0.75f}) {
    server.Allow(PathOf("toys"), static_cast<std::size_t>(share * toys.size()));
    ASSERT_TRUE(RunUntilServed([&] { return progress.back() > share - 0.01f; }));
    EXPECT_NEAR(progress.back(), share, 0.01);
  }
  server.Allow(PathOf("toys"), toys.size());
  EXPECT_EQ(Outcome(), "downloaded");
  EXPECT_TRUE(std::ranges::is_sorted(progress));

  Network().offline = true;
  // The second start has another address and no network, so the bundle can come only from the
  // cache, which must not depend on the address.
  device.build.contentUrl = server.Url("/a-later-build/");
  StartAgain();
  EXPECT_EQ(Download(), "cached");
  EXPECT_THAT(progress, IsEmpty());
  EXPECT_EQ(server.Requests().size(), 1u);
  // Starting a scene that only the bundle holds shows that its files are in use.
  EXPECT_TRUE(app->Start("Toys"));
}

TEST_F(ContentBundleTest, ABadAnswerFailsOnceAndCachesNothingAndTheNextStartSucceeds) {
  const auto expectFailure = [&](const char* what) {
    EXPECT_EQ(Outcome(), "failed") << what;
    // An empty folder means that no part of a failed download is left behind either.
    EXPECT_TRUE(fs::is_empty(engine::PersistentDataFolder())) << what;
    StartAgain();
  };
  // Nothing has been served yet, so the server does not know the path.
  Begin();
  expectFailure("404");

  server.Serve(PathOf("toys"), {.body = toys, .allowedBytes = 5000});
  Begin();
  ASSERT_TRUE(RunUntilServed([&] { return progress.back() >= 4999.f / toys.size(); }));
  // The time counts from the last bytes that came. Just under 30 seconds without more is still
  // borne, and just over is a failure.
  Run(29.9f);
  EXPECT_THAT(outcomes, IsEmpty());
  Run(0.2f);
  expectFailure("a stall");

  // The scene and kMaxEntries further files make one entry too many.
  std::vector<std::pair<std::string, std::string>> crowd{{"scenes/Toys.yaml", ""}};
  for (std::size_t index = 0; index < engine::ContentBundle::kMaxEntries; ++index) {
    crowd.emplace_back(std::to_string(index), "");
  }
  const std::pair<const char*, support::LoopbackServer::Reply> replies[] = {
      {"a drop", {.body = toys, .allowedBytes = 5000, .dropsInsteadOfPausing = true}},
      {"half a zip", {toys.substr(0, 5000)}},
      {"garbage", {"<html>Log in to the hotel's network</html>"}},
      {"too many files", {support::ZipOf(crowd)}},
      {"an endless answer",
       {.body = std::string(1 << 20, 'x'), .tellsLength = false, .repeats = true}},
  };
  for (const auto& [what, reply] : replies) {
    server.Serve(PathOf("toys"), reply);
    Begin();
    expectFailure(what);
  }
  EXPECT_EQ(TimesLogged("The bundle toys cannot be used: it holds too many files"), 1);
  EXPECT_EQ(TimesLogged("The bundle toys did not arrive: The answer is too large"), 1);

  server.Serve(PathOf("toys"), {toys});
  // The server now has a good bundle, so the failure can come only from the missing network. It is
  // reported at once, before a frame has run.
  Network().offline = true;
  Begin();
  EXPECT_THAT(outcomes, ElementsAre("failed"));
  expectFailure("no network");
  Network().offline = false;
  EXPECT_EQ(Download(), "downloaded");
}

TEST_F(ContentBundleTest, NoFrameWaitsForTheCheckOfABundleThatCameNorOfTheOneInTheCache) {
  work.holdAll = true;
  server.Serve(PathOf("toys"), {toys});
  Begin();
  // The one piece of work held is the check of the bundle that has arrived.
  ASSERT_TRUE(RunUntilServed([&] { return work.Held() == 1; }));
  const std::size_t shown = progress.size();
  Frames(60);
  EXPECT_THAT(outcomes, IsEmpty());
  // While the check waits, frames go on and neither progress nor an outcome is reported.
  EXPECT_EQ(progress.size(), shown);
  work.RunHeld();
  EXPECT_EQ(Outcome(), "downloaded");

  // Being checked, the cached bundle needs no network either.
  Network().offline = true;
  StartAgain();
  Begin();
  Frames(60);
  EXPECT_EQ(work.Held(), 1u);
  EXPECT_THAT(outcomes, IsEmpty());
  work.RunHeld();
  EXPECT_EQ(Outcome(), "cached");
  EXPECT_THAT(progress, IsEmpty());
  EXPECT_EQ(server.Requests().size(), 1u);
}

TEST_F(ContentBundleTest, ABundleThatCameIsKeptForTheNextStartWhenTheGameQuitsDuringItsCheck) {
  work.holdAll = true;
  server.Serve(PathOf("toys"), {toys});
  Begin();
  ASSERT_TRUE(RunUntilServed([&] { return work.Held() == 1; }));
  // The quit lets go of the check before it has begun, and waits for nothing.
  StartAgain();
  // The download begun before the quit must not call back into the new start.
  EXPECT_THAT(outcomes, IsEmpty());
  work.holdAll = false;
  work.RunHeld();

  Network().offline = true;
  // The bundle was stored before its check, so the next start finds it and sends no second
  // request.
  EXPECT_EQ(Download(), "cached");
  EXPECT_EQ(server.Requests().size(), 1u);
  EXPECT_TRUE(app->Start("Toys"));
}

TEST_F(ContentBundleTest, ADamagedCacheEntryIsDownloadedAgain) {
  server.Serve(PathOf("toys"), {toys});
  Download();
  EXPECT_TRUE(ContentBundleManager::IsBundleDownloaded("toys"));
  // The folder of this bundle holds its one entry, whose file name the test does not need to know.
  const auto entry = fs::directory_iterator(engine::PersistentDataFolder() + "/toys-scene")->path();
  // Changes one letter in the middle of the filling and keeps the length, so only a check of the
  // contents can notice. ReplaceFile gives something false when it succeeds.
  ASSERT_FALSE(engine::ReplaceFile(entry, std::string(toys).replace(50'000, 1, "y")));
  StartAgain();
  // The cache holds the entry, whose check at its use finds it damaged.
  EXPECT_TRUE(ContentBundleManager::IsBundleDownloaded("toys"));
  EXPECT_EQ(Download(), "downloaded");
  EXPECT_EQ(engine::ReadFile(entry), toys);
}

TEST_F(ContentBundleTest, OneBundleIsHeldAtATimeAndASecondManagerKeepsTheAddress) {
  server.Serve(PathOf("toys"), {toys});
  server.Serve(PathOf("zoo"), {support::ZipOf({{"scenes/Zoo.yaml", ""}})});
  Download();
  Begin();
  // The bundle is still held from the download before, so the answer comes within the call and
  // needs no frame.
  EXPECT_THAT(outcomes, ElementsAre("cached"));
  EnterScene(kManager);
  Frames();
  EXPECT_EQ(Download("zoo"), "downloaded");
  EXPECT_TRUE(TheResources().Has("scenes/Zoo.yaml"));
  // Taking up the second bundle has to let go of the first, along with its scenes.
  EXPECT_FALSE(TheResources().Has("scenes/Toys.yaml"));
}

TEST_F(ContentBundleTest, ALocalBundleComesFromThePlatformsFolderOfTheShippedResources) {
  const support::ScratchFolder shipped;
  // Only the iOS folder holds the bundle, so the same call must fail on Android and succeed on the
  // iPhone.
  shipped.Write("ios/toys.bundle", toys);
  device.shipped = std::make_shared<engine::FolderSource>(shipped.Path());
  for (const auto platform : {engine::Platform::Android, engine::Platform::IPhone}) {
    phone.platform = platform;
    const std::size_t before = outcomes.size();
    The<ContentBundleManager>().StartRoutine(ContentBundleManager::LoadLocalBundle(
        "toys", Unowned([this](auto bundle) { outcomes.push_back(bundle->Name()); }),
        Unowned([this] { outcomes.push_back("failed"); })));
    // Waits for one more outcome than before, since the list is not cleared between the two
    // platforms.
    RunUntilServed([&] { return outcomes.size() > before; });
  }
  EXPECT_THAT(outcomes, ElementsAre("failed", "toys"));
  EXPECT_TRUE(TheResources().Has("scenes/Toys.yaml"));
}

TEST_F(ContentBundleTest, AnIconLetsItsBarRunOutBeforeItOpensTheBundlesFirstScene) {
  // Small enough for its rest to arrive in one piece.
  const std::string zoo = support::ZipOf({{"scenes/Zoo.yaml", "children: [{name: Lion}]"}});
  // Two fifths of the bundle let the bar reach 0.4, and the test waits for just under that.
  server.Serve(PathOf("zoo"), {.body = zoo, .allowedBytes = zoo.size() * 2 / 5});
  EnterScene(R"(
- {name: Templates, active: false, children: [{name: Bar, children: [{name: progress, components: {Image: {}}}]}]}
- name: IconsMiniGames
  children:
    - name: Icon
      components: {MenuItemController: {nameOfDownloadingScene: Zoo, progresBarTemplate: /Templates/Bar}}
)");
  Frames();
  const engine::Object& bar = Named("Icon").Child(0);
  const auto& fill = Named("progress").Get<engine::Image>();
  // The icon has made its own bar from the template already, at half size and invisible until a
  // download begins.
  EXPECT_EQ(bar.scale.x, 0.5f);
  EXPECT_EQ(bar.Get<engine::CanvasGroup>().alpha, 0);

  The<MenuItemController>().DownloadContent();
  ASSERT_TRUE(RunUntilServed([&] { return fill.fillAmount > 0.39f; }));
  EXPECT_EQ(bar.Get<engine::CanvasGroup>().alpha, 1);
  server.Allow(PathOf("zoo"), zoo.size());
  ASSERT_TRUE(RunUntilServed([] { return *ContentBundleManager::activeBundle != nullptr; }));
  Run(3.1f);
  // The bundle is in use by now, but the scene waits for the bar: it is full after 3.1 seconds,
  // and the scene opens within the next 0.6.
  ASSERT_EQ(engine::ActiveSceneName(), "Test");
  EXPECT_EQ(fill.fillAmount, 1);
  Run(0.6f);
  EXPECT_EQ(engine::ActiveSceneName(), "Zoo");
}

TEST_F(ContentBundleTest, TheWipeEmptiesTheAppsFolderAndFollowsNoLinkOutOfIt) {
  server.Serve(PathOf("toys"), {toys});
  Download();
  const support::ScratchFolder outside;
  const std::string precious = outside.Write("precious.bundle", "keep");
  const std::string files = engine::PersistentDataFolder();
  ASSERT_FALSE(engine::ReplaceFile(files + "/shelf/badge.png", "badge"));
  // One link lies at the top and one inside a folder, as the wipe must remove both without going
  // through either.
  fs::create_directory_symlink(outside.Path(), files + "/link");
  fs::create_directory_symlink(outside.Path(), files + "/shelf/link");
  engine::ThePreferences().SetInt("last_pack", 4);
  Frames();

  The<ClearCache>().OnButtonClicked();
  EXPECT_TRUE(fs::is_empty(files));
  EXPECT_TRUE(fs::exists(precious));
  StartAgain();
  // The preferences held in memory must be dropped as well; saved again after the wipe, they would
  // bring the entry back.
  EXPECT_FALSE(engine::ThePreferences().Has("last_pack"));
  EXPECT_EQ(Download(), "downloaded");
}

}  // namespace
