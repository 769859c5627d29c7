/*
 * Feeds malformed, oversized and self-multiplying content to the engine's loaders and checks that
 * it ends in a ContentError with the expected message. Most tests fill a table of Mutation rows
 * and hand it to ExpectRefusals with a lambda that loads one fixed name, while AddFile changes the
 * text behind that name. The honest text has to load first, which shows that a row is refused for
 * its own change and not for a slip in the text they share. The tests of the chained sound and of
 * the growing templates match the thrown message directly, because several files take part in
 * them.
 */
#include <span>

#include "engine/assets/resources.h"
#include "engine/scene/loader.h"
#include "engine/skeleton/skeleton_data.h"
#include "support/app_test.h"

namespace {

using namespace engine;
using support::Repeated;
using testing::HasSubstr;
using testing::StartsWith;

/// Ten levels of aliases, each ten of the one before: a few hundred bytes for 10^10 nodes.
std::string AliasList() {
  std::string list = "bomb:\n  - &a0 [x, x, x, x, x, x, x, x, x, x]\n";
  for (int level = 1; level < 10; ++level) {
    const std::string alias = "*a" + std::to_string(level - 1);
    // Nine aliases with a comma and a tenth without one: level 1 gives "&a1 [*a0, *a0, ..., *a0]".
    // YAML wants an anchor before its aliases, so the levels are written from the smallest up.
    list += "  - &a" + std::to_string(level) + " [" + Repeated(alias + ", ", 9) + alias + "]\n";
  }
  return list;
}

/// A small file of the test's own, and the start of the refusal that it must meet.
struct Mutation {
  // Shown only when the expectation fails, to tell the rows apart.
  const char* what;
  std::string text;
  // Compared as a prefix, so wording after it, such as the limit itself, can change without
  // touching the row.
  std::string refusal;
};

class HostileData : public support::AppTest {
 protected:
  /// Each file alone, refused with its message; and the same file without the change loads.
  template <class Load>
  void ExpectRefusals(const std::string& file, const std::string& honest,
                      std::span<const Mutation> mutations, Load load) {
    // The text goes in under the same name for the honest file and for the mutations, so a load
    // must see what AddFile wrote last, even right after a successful load of that name.
    AddFile(file, honest);
    EXPECT_EQ(Refusal(load), "") << honest;
    for (const Mutation& mutation : mutations) {
      AddFile(file, mutation.text);
      EXPECT_THAT(Refusal(load), StartsWith(mutation.refusal)) << mutation.what;
    }
  }

  template <class Load>
  static std::string Refusal(Load load) {
    // Only a ContentError becomes text. An exception of another type passes through and fails the
    // test, so a loader cannot satisfy a row by failing in some other way.
    try {
      load();
    } catch (const ContentError& refusal) {
      return refusal.what();
    }
    // Empty stands for "it loaded". A mutation that loads by mistake therefore fails its row,
    // whose expected prefix is not empty.
    return "";
  }
};

TEST_F(HostileData, ASkeletonsTimesAndJointsAreRefusedWithTheirLine) {
  const std::string doll = "extends: shared/rig\nart: packs/pirate/character\n";
  const Mutation mutations[] = {
      {"a tiny length", doll + "animations:\n  idle: {length: 1e-10}\n",
       "hostile/doll.yaml:4: a length is from 0.01 to 600 seconds"},
      {"an endless length", doll + "animations:\n  idle: {length: inf}\n",
       "hostile/doll.yaml:4: inf is not a number"},
      {"a length of a billion seconds", doll + "animations:\n  idle: {length: 1e9}\n",
       "hostile/doll.yaml:4: 1e9 is beyond any"},
      {"a speed beyond all", doll + "speed: 1e38\n", "hostile/doll.yaml:3: 1e38 is beyond any"},
      {"a speed that stands still", doll + "speed: 0.001\n",
       "hostile/doll.yaml:3: a speed is from"},
      {"keys that repeat without end",
       doll +
           "animations:\n  idle:\n    length: 600\n    shadow.alpha: [0.01: 0, 0.02: 1, repeat]\n",
       "hostile/doll.yaml:4: idle repeats its keys too often"},
      {"a NaN joint", doll + "bones:\n  ghost: {joint: [nan, 0]}\n",
       "hostile/doll.yaml:4: nan is not a number"},
  };
  ExpectRefusals("hostile/doll.yaml", doll, mutations, [] { Load<SkeletonData>("hostile/doll"); });
}

TEST_F(HostileData, ASheetsPagesAndFramesAreRefusedWithItsFile) {
  // The values are spliced in without quotes, so -1 and 1e300 arrive as JSON numbers. Page size,
  // bounds and the first frame vary; the second density and the second frame stay valid. The
  // honest frame ends at 10 on a page of 128 pixels, while the one that starts at 100 and is 100
  // wide would end at 200.
  const auto sheet = [](std::string page, std::string size, std::string bounds, std::string rect) {
    return R"({"size":[100,100],"densities":[{"pages":[{"file":"doll.0.0.webp","size":)" + size +
           R"(}]},{"pages":[{"file":"doll.1.0.webp","size":[256,256]}]}],"sprites":[{"id":"dot",)" +
           R"("bounds":)" + bounds + R"(,"pivot":[0,0],"hidden":false,"data":{},"frames":[)" +
           R"({"page":)" + page + R"(,"rect":)" + rect + R"(},{"page":0,"rect":[0,0,20,20]}]}]})";
  };
  const std::string size = "[128,128]", bounds = "[-5,-5,5,5]", rect = "[0,0,10,10]";
  // These refusals carry the file but no line. A number is printed from its parsed value, so 1e300
  // in the file comes back as 1e+300.
  const Mutation mutations[] = {
      {"a negative page", sheet("-1", size, bounds, rect),
       "hostile/doll.sheet: there is no page -1"},
      {"a page index of 1e300", sheet("1e300", size, bounds, rect),
       "hostile/doll.sheet: there is no page 1e+300"},
      {"a page without pixels", sheet("0", "[0,128]", bounds, rect),
       "hostile/doll.sheet: a page has no pixels"},
      {"a page of 1e30 pixels", sheet("0", "[1e30,1e30]", bounds, rect),
       "hostile/doll.sheet: 1e+30 is out of range"},
      {"bounds of 1e38", sheet("0", size, "[-1e38,-5,5,5]", rect),
       "hostile/doll.sheet: -1e+38 is out of range"},
      {"a frame beyond its page", sheet("0", size, bounds, "[100,0,100,10]"),
       "hostile/doll.sheet: a frame of dot lies outside"},
  };
  ExpectRefusals("hostile/doll.sheet", sheet("0", size, bounds, rect), mutations,
                 [] { Load<Sheet>("hostile/doll"); });
}

/// A scene of one object with one component, as a bundle could hold it.
std::string SceneWith(const std::string& object) { return "children:\n  - " + object + "\n"; }

TEST_F(HostileData, NumbersAndTextsOfAScenesComponentsAreRefusedWithTheirLine) {
  const auto component = [](const std::string& fields) {
    return SceneWith("{name: Thing, components: {" + fields + "}}");
  };
  // The least int has no positive counterpart, so code that negated it or took its absolute value
  // would overflow.
  const std::string intMin = "-2147483648";
  // The letter under 100 marks is one byte and 100 combining accents of two bytes, 201 bytes in
  // all. That is far below the limit of 1024, so the length check alone would let it through.
  const Mutation mutations[] = {
      {"an endless transition", component("SceneChanger: {transitionDuration: inf}"),
       "hostile/Scene.yaml:2: inf is not a number"},
      {"a transition of an hour", component("SceneChanger: {transitionDuration: 3600}"),
       "hostile/Scene.yaml:2: 3600 is out of its range, from 0 to 10"},
      {"a gate's transition of an hour",
       component("ParentalGateHolder: {transitionDuration: 3600}"),
       "hostile/Scene.yaml:2: 3600 is out of its range, from 0 to 10"},
      {"a closet that never fills", component("ClothingCloset: {timeBetweenFillings: 2147483647}"),
       "hostile/Scene.yaml:2: 2147483647 is beyond any"},
      {"a closet that fills after a day", component("ClothingCloset: {timeBetweenFillings: 86400}"),
       "hostile/Scene.yaml:2: 86400 is out of its range, from 0 to 10000"},
      {"the least int as the menu's wait",
       component("Scroll: {packAnimSettings: {Delay: " + intMin + "}}"),
       "hostile/Scene.yaml:2: -2147483648 is beyond any"},
      {"a menu's tile that waits for ever",
       component("Scroll: {packAnimSettings: {Delay: 1000000}}"),
       "hostile/Scene.yaml:2: 1e+06 is out of its range, from 0 to 10000"},
      {"the least int between bubbles",
       component("DanceBubbleGenerator: {delayBetweenBubbles: " + intMin + "}"),
       "hostile/Scene.yaml:2: -2147483648 is beyond any"},
      {"a minute between bubbles", component("DanceBubbleGenerator: {delayBetweenBubbles: 60000}"),
       "hostile/Scene.yaml:2: 60000 is out of its range, from 0 to 10000"},
      {"a wrong answer that shakes a million times",
       component("StandartTapHandler: {loops: 1000000}"),
       "hostile/Scene.yaml:2: 1e+06 is out of its range, from 0 to 5"},
      {"the least int of columns", component("GridLayout: {columns: " + intMin + "}"),
       "hostile/Scene.yaml:2: -2147483648 is beyond any"},
      {"a million columns", component("GridLayout: {columns: 1000000}"),
       "hostile/Scene.yaml:2: 1e+06 is out of its range, from 1 to 64"},
      {"an endless stream of sparks", component("Particles: {rate: inf}"),
       "hostile/Scene.yaml:2: inf is not a number"},
      {"a burst of two billion sparks", component("Particles: {count: 2000000000}"),
       "hostile/Scene.yaml:2: 2000000000 is beyond any"},
      {"a burst of a million sparks", component("Particles: {count: 1000000}"),
       "hostile/Scene.yaml:2: 1e+06 is out of its range, from 0 to 1000"},
      {"an unreachable object", SceneWith("{name: Thing, scale: nan}"),
       "hostile/Scene.yaml:2: nan is not a number"},
      {"a place beyond all places", SceneWith("{name: Thing, position: [inf, -inf]}"),
       "hostile/Scene.yaml:2: inf is not a number"},
      {"a heading of a million", component("Text: {fontSize: 1000000}"),
       "hostile/Scene.yaml:2: 1e+06 is out of its range, from 0 to 500"},
      {"a word of 2,000 letters", component("Text: {text: " + std::string(2000, 'a') + "}"),
       "hostile/Scene.yaml:2: a text is at most 1024 bytes long"},
      {"a font of 1,000 families", component("Text: {font: " + Repeated("Noto Sans;", 1000) + "}"),
       "hostile/Scene.yaml:2: a font is the name of one family"},
      {"a letter under 100 marks", component("Text: {text: a" + Repeated("\u0301", 100) + "}"),
       "hostile/Scene.yaml:2: a letter carries at most 4 marks"},
  };
  ExpectRefusals("hostile/Scene.yaml", component("Text: {text: Hello}"), mutations,
                 [] { BuildScene("hostile/Scene"); });
}

TEST_F(HostileData, StructuresThatGrowOrRepeatAreRefusedBeforeTheyAreHeldWhole) {
  const std::string scene = SceneWith("{name: Thing}");
  std::string keys;
  // Trailing commas are fine here, because the row below closes the map with a last key of its
  // own.
  for (int i = 0; i < 80'000; ++i) keys += "k" + std::to_string(i) + ": 0, ";
  // The "? " form is needed because YAML limits an ordinary key on one line to 1024 characters.
  // The refusal states the size of the whole file, not that of the key.
  const std::string longKey = "? " + std::string(15'000'000, 'k') + "\n: 0\n" + scene;
  // The alias list pins only the file name, so any line and reason will do. The list has 450,001
  // entries and is stopped for its growth, while the map of 80,001 keys is refused because a scene
  // has no such field.
  const Mutation mutations[] = {
      {"an alias list", AliasList() + scene, "hostile/Scene.yaml:"},
      {"a list of many entries", "many: [" + Repeated("0,", 450'000) + "0]\n" + scene,
       "hostile/Scene.yaml:1: this grows too large"},
      {"a map of many keys", "many: {" + keys + "last: 0}\n" + scene,
       "hostile/Scene.yaml:1: there is no field many"},
      {"a key given twice", "a: 1\na: 2\n" + scene, "hostile/Scene.yaml:2: a is given twice"},
      {"a key of 15 MB", longKey,
       "hostile/Scene.yaml:1: it is " + std::to_string(longKey.size()) + " bytes long, more than"},
  };
  ExpectRefusals("hostile/Scene.yaml", scene, mutations, [] { BuildScene("hostile/Scene"); });
}

TEST_F(HostileData, AChainedSoundIsRefusedWithItsFileWhereAComponentNamesIt) {
  // Ogg files laid end to end form a valid chained stream, so this starts from a good sound and
  // breaks only the rule of one stream per file.
  const std::string sound = TheResources().Read("shared/sounds/right.ogg");
  AddFile("hostile/chained.ogg", Repeated(sound, 100));
  AddFile("hostile/Scene.yaml",
          SceneWith("{name: Thing, components: {AudioSource: {clip: hostile/chained}}}"));
  // The refusal nests: first the scene and the line that names the clip, then the sound file and
  // its reason. The scene gives the clip without an ending, the message with .ogg.
  EXPECT_THAT([] { BuildScene("hostile/Scene"); },
              testing::ThrowsMessage<ContentError>(StartsWith(
                  "hostile/Scene.yaml:2: hostile/chained.ogg: it holds more than one stream")));
}

/// Files that grow, each level some times the one below: 4^15 objects, and 10^10 bytes of a name.
using Growing = support::AppTest;

TEST_F(Growing, TemplatesAndParametersThatMultiplyAreRefusedAsTheyGrow) {
  // t0 to t13 each hold four of the next file and t14 holds four leaves, so fifteen small files
  // describe 4^15 objects, about a billion.
  for (int level = 0; level < 15; ++level) {
    const std::string inner =
        level < 14 ? "{extends: grows/t" + std::to_string(level + 1) + "}" : "{name: Leaf}";
    AddFile("grows/t" + std::to_string(level) + ".yaml",
            "children: [" + Repeated(inner + ", ", 3) + inner + "]");
  }
  // d0 to d8 each hand on ten copies of the p they were given, and d9 uses it as a name. Ten
  // letters at the start, multiplied by ten nine times, make 10^10.
  for (int level = 0; level < 10; ++level) {
    AddFile("grows/d" + std::to_string(level) + ".yaml",
            level < 9 ? "extends: grows/d" + std::to_string(level + 1) + "\nwith: {p: '" +
                            Repeated("$p", 10) + "'}\n"
                      : "name: $p\n");
  }
  AddFile("grows/templates.yaml", "children: [{extends: grows/t0}]");
  AddFile("grows/parameters.yaml", "children: [{extends: grows/d0, with: {p: xxxxxxxxxx}}]");
  for (const char* file : {"grows/templates", "grows/parameters"}) {
    // Only a part of the message is matched, since the level at which the limit is met is left
    // open.
    EXPECT_THAT([&] { LoadTemplate(file); },
                testing::ThrowsMessage<ContentError>(HasSubstr("this grows too large")))
        << file;
  }
}

}  // namespace
