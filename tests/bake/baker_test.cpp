/*
 * Bakes small content folders made on the spot and checks what comes out: the baked files, the
 * bundle and the app's own folder. Each test writes its sources through the fixture's base and
 * bakes them, and several bake again after a change, so that the cache and output left by the
 * earlier run are part of what is tested.
 */
#include <zip.h>

#include "bakery.h"

namespace bake {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

constexpr char kDot[] = "<g id='dot'><circle cx='50' cy='50' r='9'/></g>";
constexpr char kHiss[] = "synth 0.2 pinknoise";
constexpr char kTuneHead[] = "X:1\nM:4/4\nL:1/4\nK:C\n";

class BakerTest : public Bakery {
 protected:
  fs::path Bundle(const Report& report) const {
    return options.output / "site/content/com.example/android/820" /
           (report.bundle_name + ".bundle");
  }

  std::vector<std::string> Entries(const Report& report) const {
    std::vector<std::string> names;
    zip_t* zip = zip_open(Bundle(report).c_str(), ZIP_RDONLY | ZIP_CHECKCONS, nullptr);
    // The names belong to the archive, so they are copied before it is discarded.
    for (int i = 0; i < zip_get_num_entries(zip, 0); ++i) names.push_back(zip_get_name(zip, i, 0));
    zip_discard(zip);
    return names;
  }
};

TEST_F(BakerTest, BakesADrawingOnceForEachFolderOfItsTable) {
  Draw("dot.svg", "<g id='dot' data-name='$name'><circle cx='50' cy='50' r='$r'/></g>");
  // A row may name several folders, here a and a/b. The & has to be escaped on its way into the
  // drawing, and a value such as $r is not filled in a second time.
  Write("dot.variants.txt", "# Dots.\nfolders | r | name\na a/b | 9 | R&D\nc | 20 | $r\n");
  BakeWell();
  EXPECT_THAT(ReadFile(Baked("a/b/dot.sheet")), HasSubstr("R&D"));
  EXPECT_THAT(ReadFile(Baked("c/dot.sheet")), HasSubstr("$r"));
  EXPECT_NE(ReadFile(Baked("a/dot.0.0.webp")), ReadFile(Baked("c/dot.0.0.webp")));
  EXPECT_FALSE(fs::exists(Baked("dot.sheet")));

  Write("dot.variants.txt", "folders | r | name\na | 9\n");
  EXPECT_THAT(Bake(options).errors, ElementsAre(HasSubstr("dot.variants.txt:2:")));
}

TEST_F(BakerTest, ShipsTheAppFolderAndBundlesTheRestButTheShelf) {
  Write("app/sounds/hiss.sox", kHiss);
  Write("again.link", "app/sounds/hiss.sox\n");
  Write("scenes/menu.yaml", "[]");
  Write("shelf/badge.png", "a picture");
  Draw("packs/a.svg", kDot);
  const Report report = BakeWell();

  // The exact list shows that nothing from app/ or shelf/ has got in.
  EXPECT_THAT(Entries(report), ElementsAre("again.ogg", "packs/a.0.0.webp", "packs/a.1.0.webp",
                                           "packs/a.sheet", "scenes/menu.yaml"));
  const fs::path app = options.output / "share/lumo-pip";
  EXPECT_EQ(ReadFile(app / "sounds/hiss.ogg"), ReadFile(Baked("again.ogg")));
  EXPECT_THAT(ReadFile(app / "BundlesController.yaml"),
              HasSubstr("productName: " + report.bundle_name + "\n"));
  EXPECT_EQ(ReadFile(app / "android-runtime-config.json"), "{\"appVersionCode\":\"820\"}\n");
}

TEST_F(BakerTest, TheSameContentGivesTheSameBundleAnywhere) {
  Write("hiss.sox", kHiss);
  Write("tune.abc", kTuneHead + std::string("CEGc|"));
  Draw("a.svg", kDot);
  const Report first = BakeWell();
  const std::string bytes = ReadFile(Bundle(first));

  fs::rename(options.content, folder.path() / "moved");
  options.content = folder.path() / "moved";
  // With the cache and the output gone everything is baked afresh, so a path or a time that got
  // into the bytes would show.
  fs::remove_all(options.cache);
  fs::remove_all(options.output);
  const Report second = BakeWell();
  EXPECT_EQ(second.bundle_name, first.bundle_name);
  // Compared as a bool, so that a failure does not print the whole bundle.
  EXPECT_TRUE(ReadFile(Bundle(second)) == bytes);
}

TEST_F(BakerTest, BakesOnlyWhatAChangeReachesAndDropsWhatIsGone) {
  Draw("a.svg", kDot);
  Draw("b.svg", "<g id='b'><use xlink:href='a.svg#dot'/></g>");
  Draw("c.svg", "<g id='c'><use xlink:href='b.svg#b'/></g>");
  Draw("apart/d.svg", kDot);
  const Report first = BakeWell();
  EXPECT_EQ(BakeWell().baked, 0u);

  Draw("a.svg", "<g id='dot'><circle cx='50' cy='50' r='20'/></g>");
  const Report second = BakeWell();
  // These are a, b that borrows from it, and c that borrows from b; d is left alone.
  EXPECT_EQ(second.baked, 3u);
  EXPECT_NE(second.bundle_name, first.bundle_name);
  EXPECT_FALSE(fs::exists(Bundle(first)));

  fs::remove(options.content / "apart/d.svg");
  EXPECT_THAT(Entries(BakeWell()), testing::Not(testing::Contains("apart/d.sheet")));
  EXPECT_FALSE(fs::exists(Baked("apart")));
}

TEST_F(BakerTest, NamesEachFaultAndStillBakesTheRest) {
  Draw("empty.svg", "\n<g id='far'><circle cx='900' r='9'/></g>");
  Draw("link.svg", "<g id='a'><use xlink:href='good.svg#nose'/></g>");
  Draw("open.svg", "<g id='a'>\n<path></g>");
  Draw("pivot.svg", "<g id='a' data-pivot='3'><circle r='9'/></g>");
  Draw("twice.svg", kDot + std::string("\n") + kDot);
  Write("bar.abc", kTuneHead + std::string("% loop\nCDEF|CDE|CDEF|\n"));
  Write("effect.sox", kHiss + std::string("\nsynth 1 sine 440 wobble"));
  Write("lost.link", "nowhere.abc");
  Write("mute.sox", "synth 1 sine 440 vol 0");
  Write("photo.jpg", "");
  Draw("good.svg", kDot);

  // The faults come in the order of the file names, not of the writing above.
  EXPECT_THAT(
      Bake(options).errors,
      ElementsAre(HasSubstr("bar.abc:6: "), HasSubstr("effect.sox:2: "), HasSubstr("empty.svg:3: "),
                  HasSubstr("link.svg:2: "), HasSubstr("lost.link:1: "), HasSubstr("mute.sox: "),
                  HasSubstr("open.svg:3: "), HasSubstr("photo.jpg: "), HasSubstr("pivot.svg:2: "),
                  HasSubstr("twice.svg:3: ")));
  EXPECT_TRUE(fs::exists(Baked("good.sheet")));
}

}  // namespace
}  // namespace bake
