#include "engine/assets/resources.h"
#include "engine/scene/loader.h"
#include "engine/skeleton/skeleton_data.h"
#include "support/app_test.h"

namespace {

using namespace engine;
using testing::HasSubstr;
using testing::StartsWith;

/// One small change of the real content, and the start of the refusal that it must meet.
struct Mutation {
  const char* what;
  const char* file;
  std::string old;
  std::string changed;
  std::string refusal;
};

std::string Repeated(std::string_view text, int times) {
  std::string all;
  for (int i = 0; i < times; ++i) all += text;
  return all;
}

/// Ten levels of aliases, each ten of the one before: a few hundred bytes for 10^10 nodes.
std::string AliasList() {
  std::string list = "bomb:\n  - &a0 [x, x, x, x, x, x, x, x, x, x]\n";
  for (int level = 1; level < 10; ++level) {
    const std::string alias = "*a" + std::to_string(level - 1);
    list += "  - &a" + std::to_string(level) + " [" + Repeated(alias + ", ", 9) + alias + "]\n";
  }
  return list;
}

const std::string kIdle = "  idle:\n    from: idle\n";
const std::string kCarousel = "  - name: Carousel\n";
const std::string kArt = "art: ~/character\n";

const Mutation kMutations[] = {
    {"a tiny length", "packs/pirate/skeleton.yaml", kIdle, kIdle + "    length: 1e-10\n",
     "packs/pirate/skeleton.yaml:11: a length is from 0.01 to 600 seconds"},
    {"an endless length", "packs/pirate/skeleton.yaml", kIdle, kIdle + "    length: inf\n",
     "packs/pirate/skeleton.yaml:11: inf is not a number"},
    {"a length of a billion seconds", "packs/pirate/skeleton.yaml", kIdle,
     kIdle + "    length: 1e9\n", "packs/pirate/skeleton.yaml:11: 1e9 is beyond any"},
    {"a speed beyond all", "packs/pirate/skeleton.yaml", kArt, kArt + "speed: 1e38\n",
     "packs/pirate/skeleton.yaml:3: 1e38 is beyond any"},
    {"a speed that stands still", "packs/pirate/skeleton.yaml", kArt, kArt + "speed: 0.001\n",
     "packs/pirate/skeleton.yaml:3: a speed is from"},
    {"keys that repeat without end", "packs/pirate/skeleton.yaml", kIdle,
     kIdle + "    length: 600\n    parrot.alpha: [0.01: 0, 0.02: 1, repeat]\n",
     "packs/pirate/skeleton.yaml:9: idle repeats its keys too often"},
    {"a NaN joint", "packs/pirate/skeleton.yaml", "parrot: {follow: 14}",
     "parrot: {follow: 14}\n  ghost: {joint: [nan, 0]}",
     "packs/pirate/skeleton.yaml:6: nan is not a number"},
    {"a negative page", "packs/pirate/character.sheet", R"("page":0)", R"("page":-1)",
     "packs/pirate/character.sheet: there is no page -1"},
    {"a page index of 1e300", "packs/pirate/character.sheet", R"("page":0)", R"("page":1e300)",
     "packs/pirate/character.sheet: there is no page 1e+300"},
    {"a page without pixels", "packs/pirate/character.sheet", R"("size":[1541,287])",
     R"("size":[0,287])", "packs/pirate/character.sheet: a page has no pixels"},
    {"a page of 1e30 pixels", "packs/pirate/character.sheet", R"("size":[1541,287])",
     R"("size":[1e30,1e30])", "packs/pirate/character.sheet: 1e+30 is out of range"},
    {"bounds of 1e38", "packs/pirate/character.sheet", R"("bounds":[-165,-26,165,22])",
     R"("bounds":[-1e38,-26,165,22])", "packs/pirate/character.sheet: -1e+38 is out of range"},
    {"a frame beyond its page", "packs/pirate/character.sheet", R"("rect":[298,251,231,34])",
     R"("rect":[298,251,2310,34])", "packs/pirate/character.sheet: a frame of shadow lies outside"},
    {"an endless transition", "scenes/dress-up.yaml", "transitionDuration: 0.6",
     "transitionDuration: inf", "scenes/dress-up.yaml:5: inf is not a number"},
    {"a transition of an hour", "scenes/dress-up.yaml", "transitionDuration: 0.6",
     "transitionDuration: 3600", "scenes/dress-up.yaml:5: 3600 is out of its range, from 0 to 10"},
    {"a closet that never fills", "shared/pack/closet.yaml", "timeBetweenFillings: 700",
     "timeBetweenFillings: 2147483647", "shared/pack/closet.yaml:13: 2147483647 is beyond any"},
    {"a closet that fills after a day", "shared/pack/closet.yaml", "timeBetweenFillings: 700",
     "timeBetweenFillings: 86400", "shared/pack/closet.yaml:13: 86400 is out of its range"},
    {"an unreachable carousel", "scenes/MainMenu.yaml", kCarousel, kCarousel + "    scale: nan\n",
     "scenes/MainMenu.yaml:16: nan is not a number"},
    {"a hint beyond all places", "scenes/MainMenu.yaml", kCarousel,
     kCarousel + "    position: [inf, -inf]\n", "scenes/MainMenu.yaml:16: inf is not a number"},
    {"an endless stream of sparks", "scenes/MainMenu.yaml", kCarousel,
     "  - {name: Sparks, components: {Particles: {rate: inf}}}\n" + kCarousel,
     "scenes/MainMenu.yaml:15: inf is not a number"},
    {"a burst of two billion sparks", "scenes/MainMenu.yaml", kCarousel,
     "  - {name: Sparks, components: {Particles: {count: 2000000000}}}\n" + kCarousel,
     "scenes/MainMenu.yaml:15: 2000000000 is beyond any"},
    {"a burst of a million sparks", "scenes/MainMenu.yaml", kCarousel,
     "  - {name: Sparks, components: {Particles: {count: 1000000}}}\n" + kCarousel,
     "scenes/MainMenu.yaml:15: 1e+06 is out of its range, from 0 to 1000"},
    {"an alias list", "scenes/MainMenu.yaml", "children:\n", AliasList() + "children:\n",
     "scenes/MainMenu.yaml:"},
    {"a list of many entries", "scenes/MainMenu.yaml", "children:\n",
     "many: [" + Repeated("0, ", 500'000) + "0]\nchildren:\n", "scenes/MainMenu.yaml:1:"},
    {"a map of many keys", "scenes/MainMenu.yaml", "children:\n",
     "many: {" +
         [] {
           std::string keys;
           for (int i = 0; i < 150'000; ++i) keys += "k" + std::to_string(i) + ": 0, ";
           return keys;
         }() +
         "last: 0}\nchildren:\n",
     "scenes/MainMenu.yaml:1: there is no field many"},
    {"a key given twice", "scenes/MainMenu.yaml", "children:\n", "a: 1\na: 2\nchildren:\n",
     "scenes/MainMenu.yaml:2: a is given twice"},
};

class HostileData : public support::AppTest, public testing::WithParamInterface<std::size_t> {
 protected:
  /// Refused with this message, if anything.
  static std::string Refusal(const std::string& file) {
    const std::string path = file.substr(0, file.rfind('.'));
    try {
      if (file.ends_with(".sheet")) {
        Load<Sheet>(path);
      } else if (path.ends_with("skeleton")) {
        Load<SkeletonData>(path);
      } else if (path.starts_with("scenes/")) {
        BuildScene(path);
      } else {
        LoadTemplate("packs/pirate/closet");
      }
    } catch (const ContentError& refusal) {
      return refusal.what();
    }
    return "";
  }
};

TEST_P(HostileData, IsRefusedWithItsFileAndLine) {
  const Mutation& mutation = kMutations[GetParam()];
  SCOPED_TRACE(mutation.what);
  const std::string honest = TheResources().Read(mutation.file);
  ASSERT_EQ(Refusal(mutation.file), "");
  const auto at = honest.find(mutation.old);
  ASSERT_NE(at, std::string::npos);
  AddFile(mutation.file, std::string(honest).replace(at, mutation.old.size(), mutation.changed));
  EXPECT_THAT(Refusal(mutation.file), StartsWith(mutation.refusal));
}

INSTANTIATE_TEST_SUITE_P(Mutations, HostileData,
                         testing::Range<std::size_t>(0, std::size(kMutations)));

/// Files that grow, each level some times the one below: 4^15 objects, and 10^10 bytes of a name.
using Growing = support::AppTest;

TEST_F(Growing, TemplatesAndParametersThatMultiplyAreRefusedAsTheyGrow) {
  for (int level = 0; level < 15; ++level) {
    const std::string inner =
        level < 14 ? "{extends: grows/t" + std::to_string(level + 1) + "}" : "{name: Leaf}";
    AddFile("grows/t" + std::to_string(level) + ".yaml",
            "children: [" + Repeated(inner + ", ", 3) + inner + "]");
  }
  for (int level = 0; level < 10; ++level) {
    AddFile("grows/d" + std::to_string(level) + ".yaml",
            level < 9 ? "extends: grows/d" + std::to_string(level + 1) + "\nwith: {p: '" +
                            Repeated("$p", 10) + "'}\n"
                      : "name: $p\n");
  }
  AddFile("grows/templates.yaml", "children: [{extends: grows/t0}]");
  AddFile("grows/parameters.yaml", "children: [{extends: grows/d0, with: {p: xxxxxxxxxx}}]");
  for (const char* file : {"grows/templates", "grows/parameters"}) {
    EXPECT_THAT([&] { LoadTemplate(file); },
                testing::ThrowsMessage<ContentError>(HasSubstr("this grows too large")))
        << file;
  }
}

}  // namespace
