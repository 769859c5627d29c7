/*
 * Runs the shelf service against a real loopback server and checks its chain of requests: metadata
 * for the platform and language, then the document if its hash is new or the cached copy is
 * unusable, then the badge and the pictures of each app, one at a time. Tests compare the requests
 * of a run in order, the files left in the cache folder, the saved hash and the log. Each Start is
 * a new run of the app over the same device folder, so the cache and the preferences carry over
 * from run to run. PlayUntil joins the server's real time with the game's simulated clock.
 */
#include "game/shelf/shelf_data.h"

#include <filesystem>
#include <thread>

#include "engine/services/files.h"
#include "engine/services/localisation.h"
#include "engine/services/preferences.h"
#include "engine/services/services.h"
#include "game/shelf/shelf_cache.h"
#include "support/app_test.h"
#include "support/loopback_server.h"

namespace {

using namespace TesselUtils::Shelf;
using testing::ElementsAre;
using testing::IsEmpty;
using Reply = support::LoopbackServer::Reply;
using Files = std::map<std::string, std::string>;

constexpr char kMetadata[] = "/shelf/v3/android/metadata.en.json";
// The two lines that end a complete run: this one after something new was downloaded, the next
// when the cache already had what was needed. Tests wait for them to know that the chain is over.
constexpr char kFresh[] = "all items are downloaded";
constexpr char kCached[] = "all shelf items are loaded/downloaded";
// The document's md5 is a number and one url is null, and both must be accepted. In the metadata,
// by contrast, a number as md5 is invalid.
constexpr char kContent[] = R"({"badge": "badge.png", "md5": 7, "apps": [
    {"bundleId": "x.a", "title": "A", "icon": "a-icon.png", "banner": "a-wide.png", "url": null},
    {"bundleId": "x.b", "title": "B", "icon": "b-icon.png", "banner": "b-wide.png"}]})";

// The mark after the header gives each picture its own bytes, so comparing files shows which
// version was kept.
std::string Picture(const std::string& mark) { return support::PngHeader(257, 257) + mark; }
/// Of so many bytes.
std::string Picture(const std::string& mark, std::size_t bytes) {
  // Pads with dots to the exact size. A size below that of the header and mark would cut the
  // picture short.
  std::string picture = Picture(mark);
  picture.resize(bytes, '.');
  return picture;
}

/// The service on a real server. It lists two apps under the hash "one".
class ShelfService : public support::AppTest {
 protected:
  ShelfService() {
    device.build.shelfUrl = server.Url("");
    Announce("one");
    server.Serve("/content.json", {kContent});
    for (const char* name : {"badge", "a-icon", "a-wide", "b-icon", "b-wide"}) {
      server.Serve(std::string("/img/") + name + ".png", {Picture(name)});
    }
  }

  void Announce(const std::string& hash) {
    Announce(hash, server.Url("/img"), server.Url("/content.json"));
  }
  void Announce(const std::string& hash, const std::string& root, const std::string& data) {
    server.Serve(kMetadata, {R"({"md5": ")" + hash + R"(", "root": ")" + root + R"(", "data": ")" +
                             data + "\"}"});
  }

  // The log is cleared and the number of earlier requests noted before the scene starts the
  // service, so later checks see this run alone. The room is handed over here, so a test has to
  // change it before it calls Start.
  void Start(const std::string& language = "English") {
    Restart();
    ShelfCache::largestBytes = room;
    log.clear();
    earlierRequests_ = server.Requests().size();
    TheLocalisation().SetCurrentLanguage(language);
    EnterScene("  - {name: Service, components: {ShelfData: {}}}");
  }
  /// The server takes real time, so the device's clock all but stands still meanwhile.
  void PlayUntil(const std::function<bool()>& condition) {
    // At this step all 20000 frames take 2 seconds of game time, but at least 10 real seconds,
    // which leaves the server time to answer without setting off the game's timeouts. The small
    // step stays in force afterwards, so a test that needs time to pass must set frameSeconds
    // again.
    frameSeconds = 1e-4f;
    for (int frame = 0; frame < 20000 && !condition(); ++frame) {
      Frames();
      std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    // A failed ASSERT leaves this helper only; the calling test goes on with its next line.
    ASSERT_TRUE(condition()) << testing::PrintToString(log);
    Frames(5);
  }
  void PlayUntilLogged(const std::string& line, int times = 1) {
    PlayUntil([&] { return TimesLogged(line) >= times; });
  }
  void RunApp(const std::string& lastLine) {
    Start();
    PlayUntilLogged(lastLine);
  }

  /// Of this run.
  std::vector<std::string> Requests() const {
    const std::vector<std::string> all = server.Requests();
    return {all.begin() + earlierRequests_, all.end()};
  }
  /// All files of the app but its preferences.
  Files Kept() const {
    // Names are relative to the cache folder, so a file written beside it would appear here as
    // "../name" and break the comparison.
    Files files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(device.dataFolder)) {
      const std::string name = entry.path().lexically_relative(ShelfCache::Folder());
      if (entry.is_regular_file() && !name.ends_with("preferences.json")) {
        files[name] = ReadFile(entry.path()).value();
      }
    }
    return files;
  }
  static std::string SavedHash() { return ThePreferences().GetText("shelf-hash"); }

  support::LoopbackServer server;
  /// What the cache may keep, in bytes.
  std::uintmax_t room = ShelfCache::kLargestBytes;
  // The order of a full run: each app's banner is asked for before its icon, and the apps follow
  // their order in the document.
  const std::vector<std::string> everything{kMetadata,         "/content.json",   "/img/badge.png",
                                            "/img/a-wide.png", "/img/a-icon.png", "/img/b-wide.png",
                                            "/img/b-icon.png"};

 private:
  std::size_t earlierRequests_ = 0;
};

TEST_F(ShelfService, AFirstRunFetchesEverythingAndLaterRunsOnlyWhatIsMissingOrNew) {
  server.Serve("/img/badge.png", {support::PngHeader(1000, 1000)});
  RunApp(kFresh);
  EXPECT_EQ(Requests(), everything);
  EXPECT_EQ(SavedHash(), "one");
  ASSERT_TRUE(*ShelfData::canShowShelf && *ShelfData::badgeSprite);
  // Held at the size of its place in the menu on this screen, a pixel to each of its units.
  EXPECT_EQ((*ShelfData::badgeSprite)->Size(), ShelfCache::kBadgeUnits);
  EXPECT_EQ(ShelfData::GetBundleIdInfo("x.b")->title, "B");

  // With both apps installed there is nothing left to offer. The list still holds them, but the
  // shelf is not to be shown.
  phone.installed = {"x.a", "x.b"};
  RunApp(kCached);
  // The hash is unchanged, so the document and the app pictures come from the cache. The badge is
  // fetched on every run.
  EXPECT_THAT(Requests(), ElementsAre(kMetadata, "/img/badge.png"));
  EXPECT_EQ(ShelfData::apps->size(), 2u);
  EXPECT_FALSE(*ShelfData::canShowShelf);

  std::filesystem::remove(ShelfCache::Folder() + "/a-icon.png");
  RunApp(kFresh);
  // Losing one picture of an app brings both of its pictures again, while the other app is left
  // alone.
  EXPECT_THAT(Requests(),
              ElementsAre(kMetadata, "/img/badge.png", "/img/a-wide.png", "/img/a-icon.png"));

  Announce("two");
  RunApp(kFresh);
  EXPECT_EQ(Requests(), everything);
  EXPECT_EQ(SavedHash(), "two");
}

TEST_F(ShelfService, ACachedDocumentThatIsGoneOrDamagedIsFetchedAgain) {
  RunApp(kFresh);
  const std::string document = ShelfCache::Folder() + "/content.json";
  // The saved hash still matches, yet it is worth nothing without a readable document, so the
  // whole chain runs again, pictures included.
  std::filesystem::remove(document);
  RunApp(kFresh);
  EXPECT_EQ(Requests(), everything);
  // ReplaceFile returns an error, so false means that the damaged document was written.
  ASSERT_FALSE(ReplaceFile(document, "{\"apps\": ["));
  RunApp(kFresh);
  EXPECT_EQ(Requests(), everything);
}

TEST_F(ShelfService, ALanguageWithoutAShelfFallsBackToEnglishOnce) {
  const std::string thai = "/shelf/v3/android/metadata.th.json";
  Start("Thai");
  PlayUntilLogged(kFresh);
  std::vector<std::string> expected = everything;
  expected.insert(expected.begin(), thai);
  EXPECT_EQ(Requests(), expected);

  // Now English has no shelf either. Exactly two addresses are tried, which proves that the
  // fallback does not fall back to itself forever.
  server.Serve(kMetadata, {.body = "Not Found", .status = 404});
  Start("Thai");
  PlayUntilLogged("JSON is empty", 2);
  EXPECT_EQ(TimesLogged("url: "), 2);
}

TEST_F(ShelfService, TheAddressNamesThePlatformAndTheServicesOwnLanguageCodes) {
  // Most regions are dropped, as in "fr-CA" to "fr", but "pt-BR" keeps its own. Chinese is mapped
  // to a script, with a bare "zh" counted as traditional, and an empty code means English.
  const std::pair<std::string, std::string> cases[] = {
      {"zh-CN", "zh-hans"}, {"zh-TW", "zh-hant"}, {"zh", "zh-hant"},  {"fr-CA", "fr"},
      {"nl-BE", "nl"},      {"he", "iw"},         {"pt-BR", "pt-BR"}, {"", "en"}};
  for (const auto& [code, served] : cases) {
    EXPECT_EQ(ShelfData::GetShelfUrl(code),
              server.Url("/shelf/v3/android/metadata." + served + ".json"));
  }
  device.build.amazonStore = true;
  EXPECT_THAT(ShelfData::GetShelfUrl("en"), testing::HasSubstr("/v3/amazon/"));
  // The Amazon flag is still set, so this also shows that it has no effect on an iPhone.
  phone.platform = Platform::IPhone;
  EXPECT_THAT(ShelfData::GetShelfUrl("en"), testing::HasSubstr("/v3/ios/"));
}

TEST_F(ShelfService, BadMetadataEndsTheChain) {
  const std::string local = "file://" + device.dataFolder;
  // The cases cover a wrong status, a wrong shape or type, an overlong hash, an answer cut off
  // after 9 bytes, one of 2 MiB, a redirect or address that leads to a local file, and a document
  // address whose last part is no usable file name. Each has to stop the chain at its own log
  // line.
  const std::pair<Reply, std::string> cases[] = {
      {{.body = "<h1>Oops</h1>", .status = 500}, "Invalid JSON"},
      {{"{}"}, "Invalid JSON"},
      {{"[1]"}, "Invalid JSON"},
      {{R"({"md5": 1, "root": "http://a", "data": "http://a/b"})"}, "Invalid JSON"},
      {{R"({"md5": ")" + std::string(300, 'f') + "\"}"}, "Invalid JSON"},
      {{.body = kContent, .allowedBytes = 9, .dropsInsteadOfPausing = true}, "en.json: Error: "},
      {{std::string(2 << 20, ' ')}, "en.json: Error: The answer is too large"},
      {{.redirectTo = local + "/preferences.json"}, "en.json: Error: "},
      {{R"({"root": "http://a", "data": ")" + local + "/preferences.json\"}"}, "not a web address"},
      {{R"({"data": "http://a/b", "root": ")" + local + "\"}"}, "not a web address"},
      {{R"({"root": "http://a", "data": "http://a/.."})"}, "not a plain file name"},
      {{R"({"root": "http://a", "data": "http://a/"})"}, "not a plain file name"}};
  for (const auto& [reply, line] : cases) {
    SCOPED_TRACE(reply.body);
    server.Serve(kMetadata, reply);
    RunApp(line);
    EXPECT_THAT(*ShelfData::apps, IsEmpty());
    // The chain must stop before it writes a file or saves a hash, or the next run would take a
    // half-finished state for a good one.
    EXPECT_THAT(Kept(), IsEmpty());
    EXPECT_EQ(SavedHash(), "");
  }
}

TEST_F(ShelfService, ANewDocumentThatFailsLeavesTheOldOneAndItsHashAndIsAskedForAgain) {
  RunApp(kFresh);
  const Files before = Kept();
  Announce("two");
  std::string crowd = "{}";
  // Adds 500 to the first, so 501 apps reach the limit check. They are empty but well formed, so
  // their number is the one thing wrong with them.
  for (int more = 0; more < 500; ++more) crowd += ", {}";
  // Beside failed transfers and broken JSON, the list has values of the wrong type and documents
  // that are valid but excessive. The spaces after the content push it over the size limit without
  // changing its meaning, and the 200000 nested brackets would exhaust the stack of a parser that
  // recurses without a limit.
  const Reply failures[] = {
      {.body = "Not Found", .status = 404},
      {.body = "{}", .status = 500},
      {.body = kContent, .allowedBytes = 40, .dropsInsteadOfPausing = true},
      {R"({"apps": [)"},
      {R"({"apps": {"a": {}}})"},
      {R"({"apps": [{"bundleId": 5}]})"},
      {R"({"apps": [{"score": "high"}]})"},
      {R"({"apps": [{"bundleId": ")" + std::string(300, 'a') + "\"}]}"},
      {R"({"apps": [)" + crowd + "]}"},
      {kContent + std::string(2 << 20, ' ')},
      {R"({"apps": [)" + std::string(200000, '[') + std::string(200000, ']') + "]}"}};
  for (const Reply& reply : failures) {
    SCOPED_TRACE(reply.body.substr(0, 40));
    server.Serve("/content.json", reply);
    RunApp("content.json: Error: ");
    EXPECT_THAT(*ShelfData::apps, IsEmpty());
    // The hash is saved only with a document that was accepted. As "one" stays, the announced
    // "two" still differs on the next run and the document is asked for again.
    EXPECT_EQ(Kept(), before);
    EXPECT_EQ(SavedHash(), "one");
  }
}

TEST_F(ShelfService, AStalledImageHoldsUpTheNextRequestButNoFrameAndIsGivenUp) {
  server.Serve("/img/a-wide.png", {.body = Picture("slow"), .allowedBytes = 8});
  Start();
  // Once written on this machine, the bytes wait for the game's next poll: it hears them then,
  // and not at some later time that a busy machine chooses.
  PlayUntil([&] { return server.Sent("/img/a-wide.png") >= 8; });
  // PlayUntil left a tiny step behind; the stall is measured on the game's clock, so that clock
  // has to move again.
  frameSeconds = 0.1f;
  Run(10);
  // Ten seconds later the stalled banner is still the latest request, because the next picture
  // waits for its turn.
  EXPECT_EQ(Requests().back(), "/img/a-wide.png");
  ASSERT_TRUE(RunUntil([&] { return TimesLogged("no progress") > 0; }, 100));
  PlayUntilLogged(kFresh);
  EXPECT_FALSE(ShelfCache::Has("a-wide.png"));
}

TEST_F(ShelfService, ATricklingImageIsGivenUpWithinAMinuteAndTheChainGoesOn) {
  server.Serve("/img/a-wide.png",
               {.body = Picture("slow") + std::string(1000, '.'), .allowedBytes = 1});
  Start();
  PlayUntil([&] { return server.Sent("/img/a-wide.png") >= 1; });
  const double began = clock.Seconds();
  // Each round lets 3 seconds pass and then allows one more byte. There is always some progress,
  // so the stall check never applies, and the picture of more than 1000 bytes has to be given up
  // for its overall pace.
  for (std::size_t bytes = 2; TimesLogged("came too slowly") == 0; ++bytes) {
    ASSERT_LT(clock.Seconds() - began, 60);
    // Set in every round, because the PlayUntil below puts the tiny step back.
    frameSeconds = 3;
    Frames();
    server.Allow("/img/a-wide.png", bytes);
    // Each byte must reach the game before the clock moves on, or a busy machine makes a stall.
    PlayUntil([&] { return server.Sent("/img/a-wide.png") >= bytes; });
  }
  PlayUntilLogged(kFresh);
  EXPECT_EQ(Requests(), everything);
  EXPECT_FALSE(ShelfCache::Has("a-wide.png"));
}

TEST_F(ShelfService, APictureIsSettledAtItsFirstDownloadUntilTheDocumentChanges) {
  // Three pictures with three outcomes: the first is refused for its claimed size, the second is
  // accepted but scaled down, and the badge is no picture at all.
  server.Serve("/img/a-wide.png", {support::PngHeader(100'000, 100'000)});
  server.Serve("/img/a-icon.png", {support::PngHeader(8192, 8192)});
  server.Serve("/img/badge.png", {"Not a picture"});
  RunApp(kFresh);
  EXPECT_EQ(Requests(), everything);
  EXPECT_EQ(TimesLogged("The picture is too large: 100000 by 100000"), 1);
  EXPECT_FALSE(ShelfCache::Has("a-wide.png"));
  // Larger than any place of an icon: kept as it is shown there.
  EXPECT_EQ(Kept()["a-icon.png"], support::PngHeader(544, 544));

  RunApp(kCached);
  // Even the badge, otherwise fetched on every run, is not asked for again once its content was
  // refused.
  EXPECT_THAT(Requests(), ElementsAre(kMetadata));
  // Nor when the cached copy of the same document is lost.
  std::filesystem::remove(ShelfCache::Folder() + "/content.json");
  RunApp(kFresh);
  // The accepted pictures come again with the document, but the refused banner and badge do not. A
  // refusal belongs to the document's hash, and a new hash, as below, lifts it.
  EXPECT_THAT(Requests(), ElementsAre(kMetadata, "/content.json", "/img/a-icon.png",
                                      "/img/b-wide.png", "/img/b-icon.png"));
  Announce("two");
  RunApp(kFresh);
  EXPECT_EQ(Requests(), everything);
}

TEST_F(ShelfService, ThePicturesMakeRoomForThoseThatTheViewReachesSoonerAndTheDocumentNames) {
  // The room comes to 82000 bytes. Of the twelve pictures, p0-wide fails and p2-wide is too large,
  // which leaves ten for eight places. When the p5 pictures arrive the places are full, and the
  // two of p1, which the view leaves out, have to go.
  constexpr std::size_t kBytes = 10'000;
  // Room for eight pictures beside the document and the badge.
  room = 8 * kBytes + 2'000;
  std::string apps;
  for (int i = 0; i < 6; ++i) {
    const std::string app = "p" + std::to_string(i);
    // The view leaves out the second app, which is for another country.
    apps += std::string(i ? "," : "") + R"({"bundleId": ")" + app + R"(", "icon": ")" + app +
            R"(-icon.png", "banner": ")" + app + R"(-wide.png")" +
            (i == 1 ? R"(, "countries": ["de"]})" : "}");
    for (const char* kind : {"-icon", "-wide"}) {
      server.Serve("/img/" + app + kind + ".png", {Picture(app + kind, kBytes)});
    }
  }
  server.Serve("/content.json", {R"({"badge": "badge.png", "apps": [)" + apps + "]}"});
  // A busy server is a passing failure, so unlike the refused p2-wide this banner is asked for
  // again on the next run.
  server.Serve("/img/p0-wide.png", {.body = "Busy", .status = 503});
  // Larger than all the room: it is refused alone, and the smaller ones after it still come.
  server.Serve("/img/p2-wide.png", {Picture("p2-wide", 100'000)});
  Start();
  PlayUntil([] { return ShelfCache::Has("p5-icon.png"); });
  // Lists the app pictures alone, but adds up the document and the badge too, since the limit
  // covers the whole folder.
  const auto kept = [&] {
    std::vector<std::string> names;
    std::uintmax_t bytes = 0;
    for (const auto& [name, file] : Kept()) {
      if (name.starts_with("p")) names.push_back(name);
      bytes += file.size();
    }
    EXPECT_LE(bytes, room);
    return names;
  };
  EXPECT_THAT(kept(), ElementsAre("p0-icon.png", "p2-icon.png", "p3-icon.png", "p3-wide.png",
                                  "p4-icon.png", "p4-wide.png", "p5-icon.png", "p5-wide.png"));
  EXPECT_EQ(TimesLogged("no room for p2-wide.png"), 1);
  EXPECT_EQ(TimesLogged("p1-wide.png makes room for p5-wide.png"), 1);
  EXPECT_EQ(TimesLogged("p1-icon.png makes room for p5-icon.png"), 1);

  // The first app's banner comes now, and the last app that the view reaches makes room for it.
  server.Serve("/img/p0-wide.png", {Picture("p0-wide", kBytes)});
  // The icon is already in the cache and is fetched again only because the banner of the same app
  // is missing. The changed bytes show when the new copy has replaced the old one.
  server.Serve("/img/p0-icon.png", {Picture("p0-icon, again", kBytes)});
  Start();
  PlayUntil([&] { return Kept()["p0-icon.png"] == Picture("p0-icon, again", kBytes); });
  EXPECT_THAT(Requests(),
              ElementsAre(kMetadata, "/img/badge.png", "/img/p0-wide.png", "/img/p0-icon.png"));
  // The first app outranks the last one in the view. Of the last app the banner goes and the icon
  // stays.
  EXPECT_EQ(TimesLogged("p5-wide.png makes room for p0-wide.png"), 1);
  EXPECT_THAT(kept(), ElementsAre("p0-icon.png", "p0-wide.png", "p2-icon.png", "p3-icon.png",
                                  "p3-wide.png", "p4-icon.png", "p4-wide.png", "p5-icon.png"));
  // Nothing that had no room, or made room, is asked for again while the document stays.
  RunApp(kCached);
  EXPECT_THAT(Requests(), ElementsAre(kMetadata, "/img/badge.png"));

  // What the new document does not name makes room for what it does.
  Announce("two");
  server.Serve("/content.json", {kContent});
  for (const char* name : {"a-icon", "a-wide", "b-icon", "b-wide"}) {
    server.Serve(std::string("/img/") + name + ".png", {Picture(name, kBytes)});
  }
  RunApp(kFresh);
  // All the p pictures are gone, although the four new ones need just 40000 of the 82000 bytes: a
  // picture that the document no longer names is not kept even where there is room.
  EXPECT_THAT(Kept(), ElementsAre(testing::Key("a-icon.png"), testing::Key("a-wide.png"),
                                  testing::Key("b-icon.png"), testing::Key("b-wide.png"),
                                  testing::Key("badge.png"), testing::Key("content.json")));
}

TEST_F(ShelfService, ATooLargeAnswerIsSettledOnceAndAFailureThatPassesIsAskedForAgain) {
  // One byte over the limit, the smallest answer that has to be refused.
  const std::string tooLarge(engine::Screen::kLargestPictureBytes + 1, 'x');
  server.Serve("/img/a-wide.png", {tooLarge});
  // Without an announced length the excess can be noticed only while the bytes arrive, and the
  // result must be the same as for the banner above.
  server.Serve("/img/a-icon.png", {.body = tooLarge, .tellsLength = false});
  server.Serve("/img/b-wide.png",
               {.body = Picture("cut short"), .allowedBytes = 20, .dropsInsteadOfPausing = true});
  server.Serve("/img/b-icon.png", {.body = "Busy", .status = 503});
  // This is the last request of the chain, so its error is the line that the run waits for.
  RunApp("HTTP 503");
  EXPECT_EQ(Requests(), everything);
  EXPECT_EQ(TimesLogged("The answer is too large"), 2) << testing::PrintToString(log);

  server.Serve("/img/b-wide.png", {Picture("b-wide")});
  server.Serve("/img/b-icon.png", {Picture("b-icon")});
  Start();
  PlayUntil([] { return ShelfCache::Has("b-icon.png"); });
  // The oversized pictures are settled and stay away. The cut-off and the busy one are asked for
  // again, as neither says anything about the picture itself.
  EXPECT_THAT(Requests(),
              ElementsAre(kMetadata, "/img/badge.png", "/img/b-wide.png", "/img/b-icon.png"));
  EXPECT_FALSE(ShelfCache::Has("a-wide.png") || ShelfCache::Has("a-icon.png"));
}

TEST_F(ShelfService, APictureWhoseFileAnotherDownloadRemovedIsAskedForAgain) {
  // Holds back low-priority work, so the test can step in between the arrival of a picture and its
  // decoding.
  work.holdLow = true;
  Start();
  const std::string arriving = ShelfCache::Folder() + "/a-wide.png.part";
  // Other pictures are decoded before the banner, so held work is let through until the latest one
  // to be decoded is the file that the test waits for.
  for (bool found = false; !found;) {
    PlayUntil([&] { return work.Held() > 0; });
    found = screen.decoded.back() == arriving;
    // As a second chain that tidies the folder would, before the decoder reads it.
    if (found) std::filesystem::remove(arriving);
    work.RunHeld();
  }
  work.holdLow = false;
  PlayUntilLogged(kFresh);
  // A file that vanished is no verdict on the picture: it must not be marked as refused, or the
  // next run would never ask for it.
  EXPECT_FALSE(ShelfCache::Has("a-wide.png") || ShelfCache::Refused("a-wide.png"));
  RunApp(kFresh);
  EXPECT_THAT(Requests(),
              ElementsAre(kMetadata, "/img/badge.png", "/img/a-wide.png", "/img/a-icon.png"));
}

TEST_F(ShelfService, AFailedImageLeavesTheCachedOneAndTheChainGoesOn) {
  // Enough for the small pictures of the first run, but not for the 2000 bytes that b-icon has
  // later, when the folder already holds other files.
  room = 2'000;
  RunApp(kFresh);
  const Files before = Kept();
  Announce("two");
  server.Serve("/img/badge.png", {"<html>Please log in to the hotel's network</html>"});
  server.Serve("/img/a-wide.png", {.body = Picture("oops"), .status = 500});
  server.Serve("/img/a-icon.png", {std::string(engine::Screen::kLargestPictureBytes + 1, 'x')});
  server.Serve("/img/b-wide.png",
               {.body = Picture("cut short"), .allowedBytes = 26, .dropsInsteadOfPausing = true});
  server.Serve("/img/b-icon.png", {Picture("more than all the room", room)});
  RunApp("no room for b-icon.png");
  EXPECT_EQ(Requests(), everything);
  // The new document has the same bytes as the old one, so the whole folder can be compared: each
  // failed picture must leave the earlier copy as it was.
  EXPECT_EQ(Kept(), before);
  // The old badge file is still there, but it is not shown in place of the one that failed.
  EXPECT_FALSE(*ShelfData::badgeSprite);
}

TEST_F(ShelfService, HostileNamesAreNeitherRequestedNorWritten) {
  // Each bad name has its own form: a step to the parent folder, an absolute path, a bare "..",
  // and a JSON escape that becomes a zero character. They are skipped one by one, so the plain
  // b-icon.png among them is still fetched.
  server.Serve("/content.json", {R"({"badge": "../badge.png", "apps": [
      {"bundleId": "x.a", "icon": "/tmp/a-icon.png", "banner": ".."},
      {"bundleId": "x.b", "icon": "b-icon.png", "banner": "b-wide.png\u0000"}]})"});
  Start();
  PlayUntil([] { return ShelfCache::Has("b-icon.png"); });
  EXPECT_THAT(Requests(), ElementsAre(kMetadata, "/content.json", "/img/b-icon.png"));
  EXPECT_THAT(Kept(), ElementsAre(testing::Key("b-icon.png"), testing::Key("content.json")));
  EXPECT_EQ(TimesLogged(kFresh), 0);

  // The file does exist outside the cache folder, so the empty answer below is owed to the name
  // and not to a missing file.
  ASSERT_FALSE(ReplaceFile(PersistentDataFolder() + "/private.png", Picture("private")));
  EXPECT_FALSE(ShelfCache::PathOf("../private.png"));
}

}  // namespace
