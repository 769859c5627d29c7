/*
 * Checks what the engine keeps on disk: preferences as JSON and downloaded bundles as zips.
 * Preferences are often read back through a second object on the same path, which shows what the
 * file really holds. Bundle tests build zips in memory and damage them for ContentBundle::Check,
 * or feed them in pieces to an IncomingBundle. There the order is Append, Finish, the check itself
 * and then Take.
 */
#include <sys/resource.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <thread>

#include "engine/services/content_bundle.h"
#include "engine/services/files.h"
#include "engine/services/preferences.h"
#include "engine/services/services.h"
#include "support/app_test.h"
#include "support/scratch.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using support::ZipOf;
using testing::ElementsAre;

class StorageTest : public support::AppTest {
 protected:
  static std::shared_ptr<ContentBundle> BundleOf(const std::string& zip) {
    // The check ends inside this call, so the local flag outlives its use. A refused zip comes
    // back as null.
    const StopFlag never{false};
    return ContentBundle::Check("toys", std::make_shared<const std::string>(zip), never)
        .Logged("toys");
  }

  /// What the bundle became, once its check off the frame has ended.
  std::shared_ptr<ContentBundle> Finished(IncomingBundle& incoming) {
    incoming.Finish();
    // Carries out the check that Finish has handed over; without it there would be nothing to take
    // yet.
    work.Run();
    EXPECT_TRUE(incoming.Finished());
    return incoming.Take();
  }

  support::ScratchFolder folder;
};

TEST_F(StorageTest, PreferencesAreOneFlatObjectThatKeepsWhatItFound) {
  const auto path =
      folder.Write("p.json", R"({"half": 0.5, "huge": 4294967297, "n": -3, "old": ""})");
  Preferences preferences(path);
  EXPECT_EQ(preferences.GetInt("n"), -3);
  EXPECT_EQ(preferences.GetText("n", "fallback"), "fallback");
  // The value is 2^32 + 1, which does not fit an int and gives the fallback; cut to 32 bits it
  // would read as 1. The file still keeps it whole.
  EXPECT_EQ(preferences.GetInt("huge", 7), 7);
  // The byte 0xFF never occurs in UTF-8 and is written as U+FFFD.
  preferences.SetText("text", "\"é\"\xFF");
  preferences.Delete("old");
  preferences.Flush();
  EXPECT_EQ(ReadFile(path),
            "{\n  \"half\": 0.5,\n  \"huge\": 4294967297.0,\n  \"n\": -3,\n"
            "  \"text\": \"\\\"é\\\"\uFFFD\"\n}\n");
}

TEST_F(StorageTest, EachUnreadablePreferencesFileIsSetAside) {
  const std::pair<std::string, std::string> cases[] = {
      {"{\"last_pack\": 3", ".unreadable"},
      {"", ".unreadable-2"},
      {std::string(100'000, '[') + std::string(100'000, ']'), ".unreadable-3"}};
  // The same path fails each time and the copy takes the next free name, so earlier copies
  // survive. The deep nesting would exhaust the stack of a parser that recurses without a limit.
  for (const auto& [text, aside] : cases) {
    const std::string path = folder.Write("p.json", text);
    EXPECT_FALSE(Preferences(path).Has("last_pack"));
    EXPECT_TRUE(ReadFile(path + aside) == text) << aside;
  }
}

TEST_F(StorageTest, APreferenceThatCannotBeWrittenIsReportedOnceAndWrittenLater) {
  const std::string path = device.dataFolder + "/preferences.json";
  ThePreferences().SetInt("pack", 1);
  Frames();
  // Saving goes through a .part file, which a folder of that name blocks. The real file is
  // untouched meanwhile and keeps the value 1.
  fs::create_directory(path + ".part");
  ThePreferences().SetInt("pack", 2);
  Frames(30);
  EXPECT_EQ(TimesLogged("Cannot save"), 1);
  EXPECT_EQ(Preferences(path).GetInt("pack"), 1);
  fs::remove(path + ".part");
  Frames();
  EXPECT_EQ(Preferences(path).GetInt("pack"), 2);
}

TEST_F(StorageTest, PreferencesAreWrittenOnTheWayToTheBackgroundAndAtTheEnd) {
  ThePreferences().SetInt("pack", 1);
  Send(InputEvent::Kind::Background);
  EXPECT_EQ(Preferences(device.dataFolder + "/preferences.json").GetInt("pack"), 1);
  ThePreferences().SetInt("pack", 2);
  Restart();
  EXPECT_EQ(ThePreferences().GetInt("pack"), 2);
}

TEST_F(StorageTest, ABundleOffersItsFilesAndNamesItsScenes) {
  const auto bundle =
      BundleOf(ZipOf({{"scenes/B.yaml", "b"}, {"a/empty.txt", ""}, {"scenes/A.yaml", "a"}}));
  ASSERT_TRUE(bundle);
  EXPECT_THAT(bundle->ScenePaths(), ElementsAre("scenes/B.yaml", "scenes/A.yaml"));
  EXPECT_EQ(bundle->Read("scenes/A.yaml"), "a");
  EXPECT_EQ(bundle->Read("a/empty.txt"), "");
  // Names are matched as they are written, so a path that merely leads to a file does not find it.
  EXPECT_EQ(bundle->Read("a/../scenes/A.yaml"), std::nullopt);
}

TEST_F(StorageTest, WhatIsNotASoundBundleIsRefused) {
  const auto with = [](const std::string& path) {
    return ZipOf({{"scenes/A.yaml", "children: []"}, {path, "payload"}});
  };
  const std::string good = with("file");
  std::string flipped = good, renamed = good, boastful = good;
  // This bit is in the data, so the checksum no longer fits. The next is in the name in the
  // directory at the end of the zip, which then differs from the name in front of the data.
  flipped[good.find("payload")] ^= 1;
  renamed[good.rfind("file")] ^= 1;
  boastful.replace(good.rfind("PK\1\2") + 24, 4, "\xFF\xFF\xFF\x7F");  // The unpacked size.
  int number = 0;
  for (const std::string& zip :
       {std::string(), std::string("<html>"), good.substr(0, good.size() - 1), flipped, renamed,
        boastful, with("../up"), with("a/../../up"), with("/root"), with("..\\up"),
        ZipOf({{"no", "scene"}})}) {
    EXPECT_FALSE(BundleOf(zip)) << "case " << number++;
  }
  EXPECT_TRUE(BundleOf(good));
}

/// `count` bytes of `value`, lowest first, as a zip writes numbers.
std::string LittleEndian(std::uint64_t value, int count) {
  std::string bytes;
  // The cast keeps the lowest byte: 60'000 is 0xEA60 and gives 0x60, then 0xEA. count may be 8 at
  // most, as shifting by 64 is undefined.
  for (int i = 0; i < count; ++i) bytes += static_cast<char>(value >> (8 * i));
  return bytes;
}

TEST_F(StorageTest, AZipThatClaimsTooManyFilesIsRefusedBeforeTheyAreListed) {
  const std::string sound = ZipOf({{"scenes/A.yaml", "a"}});
  // The end record takes 22 bytes when no comment follows it.
  const std::size_t end = sound.size() - 22;
  // Both counts of the end record, which the zip library would find at odds with its list.
  std::string claiming = sound;
  // Offset 8 holds the number of files on this disk and offset 10 the total, two bytes each.
  claiming.replace(end + 8, 4, LittleEndian(60'000, 2) + LittleEndian(60'000, 2));
  // The same record, with a second one in its comment that claims one file and ends the zip.
  std::string hiding = claiming;
  const std::string decoy = sound.substr(end);
  // Offset 20 holds the length of the comment. A reader that searches backwards for the signature
  // meets the decoy first.
  hiding.replace(end + 20, 2, LittleEndian(decoy.size(), 2));
  hiding += decoy;
  // A large zip's counts stand in a record of their own, which a locator before the end finds.
  std::string large = sound.substr(0, end);
  // 44 is the record's 56 bytes less the 12 of its signature and length. The record goes behind
  // the directory, so the directory's offset, copied from the sound zip, still holds.
  const std::string record = "PK\6\6" + LittleEndian(44, 8) + LittleEndian(45, 2) +
                             LittleEndian(45, 2) + LittleEndian(0, 8) + LittleEndian(200'000, 8) +
                             LittleEndian(200'000, 8) + sound.substr(end + 12, 4) +
                             LittleEndian(0, 4) + sound.substr(end + 16, 4) + LittleEndian(0, 4);
  large += record + "PK\6\7" + LittleEndian(0, 4) + LittleEndian(end, 8) + LittleEndian(1, 4);
  // 0xFFFF in both counts refers the reader to the larger record.
  large += sound.substr(end, 8) + LittleEndian(0xFFFF, 2) + LittleEndian(0xFFFF, 2) +
           sound.substr(end + 12);
  const StopFlag never{false};
  for (const auto& [what, zip] :
       {std::pair{"claiming", claiming}, {"hiding", hiding}, {"large", large}}) {
    SCOPED_TRACE(what);
    const auto bytes = std::make_shared<const std::string>(zip);
    EXPECT_EQ(ContentBundle::Check("toys", bytes, never).fault, "it holds too many files");
    EXPECT_EQ(ContentBundle::Check("toys", folder.Write("crowded.zip", zip), never).fault,
              "it holds too many files");
  }
  // A comment with no record in it is no count.
  std::string commented = sound;
  commented.replace(end + 20, 2, LittleEndian(5, 2));
  EXPECT_TRUE(BundleOf(commented + "notes"));
}

TEST_F(StorageTest, ACheckThatIsToldToStopGivesUpTheBundle) {
  // The flag is up before the check begins, so even a sound zip yields no bundle.
  const StopFlag stop{true};
  const auto zip = std::make_shared<const std::string>(ZipOf({{"scenes/A.yaml", "a"}}));
  const ContentBundle::Verdict verdict = ContentBundle::Check("toys", zip, stop);
  EXPECT_FALSE(verdict.bundle);
  EXPECT_EQ(verdict.fault, "its check was given up");
}

TEST_F(StorageTest, TheCacheStaysInItsFolderAndClearsOnlyItsOwn) {
  const BundleCache cache(folder / "cache");
  const std::string zip = ZipOf({{"scenes/A.yaml", "a"}});
  const std::string neighbour = folder.Write("cache/shelf/badge.png", "badge");
  // This key leads out of the cache folder: nothing may be written there, yet the bundle itself is
  // still served.
  IncomingBundle outside(cache, {"../outside"}, "toys");
  // Two downloads of the same key are open at once, and the second must succeed although the first
  // has already filled the place.
  IncomingBundle first(cache, {"toys"}, "toys"), second(cache, {"toys"}, "toys");
  for (IncomingBundle* each : {&outside, &first, &second}) each->Append(zip);
  const auto stray = Finished(outside), kept = Finished(first);
  EXPECT_TRUE(Finished(second));
  EXPECT_FALSE(fs::exists(folder / "outside"));
  EXPECT_TRUE(cache.Holds({"toys"}));

  cache.Clear();
  EXPECT_FALSE(fs::exists(folder / "cache/toys"));
  EXPECT_TRUE(fs::exists(neighbour));
  // Clearing takes the files away, not the bundles already in hand.
  EXPECT_EQ(stray->Read("scenes/A.yaml"), "a");
  EXPECT_EQ(kept->Read("scenes/A.yaml"), "a");
}

TEST_F(StorageTest, ABundleThatFillsTheDiskHalfwayStillServesAndLeavesNothing) {
  const std::string zip = ZipOf({{"scenes/A.yaml", std::string(3000, 'a')}});
  IncomingBundle incoming(BundleCache(folder / "cache"), {"toys"}, "toys");
  incoming.Append(zip.substr(0, 1000));
  rlimit usual;
  getrlimit(RLIMIT_FSIZE, &usual);
  // The first 1000 bytes are below this limit; the second piece would bring the file to 2000, so
  // its write fails partway.
  const rlimit full{1500, usual.rlim_max};
  // Going past the limit raises SIGXFSZ, which ends the process by default; ignored, it leaves the
  // write to fail with an error.
  signal(SIGXFSZ, SIG_IGN);
  setrlimit(RLIMIT_FSIZE, &full);
  incoming.Append(zip.substr(1000, 1000));
  // The limit holds for the whole process, so it is lifted right after the one write. That works
  // because the hard limit, rlim_max, was left as it was.
  setrlimit(RLIMIT_FSIZE, &usual);
  // The last piece comes after the failure and must still complete the bundle, though not its
  // cached file.
  incoming.Append(zip.substr(2000));

  EXPECT_TRUE(Finished(incoming));
  EXPECT_EQ(TimesLogged("Cannot cache"), 1);
  EXPECT_TRUE(fs::is_empty(folder / "cache"));
}

}  // namespace
}  // namespace engine
