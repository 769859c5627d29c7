/*
 * Tests the sheets that are cut down for one place in a scene, holding the sprites shown there at
 * the size they are drawn. The fixture writes a drawing, a library of animations, a skeleton, a
 * card and a scene that gives the card its pack. One test reads the resulting sheets, one changes
 * what is played and bakes again, and one breaks the chain to see where the fault is reported.
 */
#include <nlohmann/json.hpp>

#include "bakery.h"

namespace bake {
namespace {

using nlohmann::json;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::UnorderedElementsAre;

/// A doll with a face of three slots' worth of choices, a hat and a prop, and a scene that shows it
/// on a card. The card plays `idle` and, through a call, `wave`; the skeleton's `sulk` it never
/// does.
class PlaceSheets : public Bakery {
 protected:
  PlaceSheets() {
    // Nine groups. Those with display='none' are hidden at rest, so they reach the place's sheet
    // only if a played animation shows them; nothing shows the prop.
    Draw("packs/a/doll.svg", R"svg(
    <g id='body'><rect x='80' y='40' width='40' height='60'/></g>
    <g id='hat'><rect x='80' y='0' width='40' height='20'/></g>
    <g id='eyes-open' data-slot='eyes'><rect x='85' y='25' width='30' height='5'/></g>
    <g id='eyes-closed' data-slot='eyes' display='none'><rect x='85' y='27' width='30' height='2'/></g>
    <g id='eyes-happy' data-slot='eyes' display='none'><rect x='85' y='24' width='30' height='3'/></g>
    <g id='mouth-smile' data-slot='mouth'><rect x='90' y='33' width='20' height='3'/></g>
    <g id='mouth-wide' data-slot='mouth' display='none'><rect x='90' y='32' width='20' height='6'/></g>
    <g id='mouth-sad' data-slot='mouth' display='none'><rect x='90' y='34' width='20' height='2'/></g>
    <g id='prop' display='none'><rect x='130' y='40' width='20' height='40'/></g>)svg");
    // `sulk` would bring in the sad mouth and a scale of 3, so either of them in the card's sheet
    // means that something unplayed was counted.
    Write("shared/rig.yaml", R"(library:
  idle: {eyes.show: [1: closed, 1.1: rest]}
  cheer: {mouth.show: [0: wide, 1: rest]}
  sulk: {mouth.show: [0: sad], body.scale: [0: 3]}
)");
    // `wave` adds happy eyes to the wide mouth it takes from `cheer`, and stretches the body to
    // 1.1 by 0.9, of which the larger counts.
    Write("packs/a/skeleton.yaml", R"(extends: shared/rig
art: ~/doll
animations:
  idle: {from: idle, hat.rotate: [1: 5]}
  wave: {from: cheer, eyes.show: [0: happy, 1: rest], body.scale: [0.5: 1.1 0.9, 1: 1]}
)");
    // The back ease overshoots by a tenth of the rise: 1.5 + 0.1 * (1.5 - 1) = 1.55. `Shrink`
    // scales an object other than the doll, so its 4 must not count.
    Write("scenes/menu/card.yaml", R"yaml(# A card.
name: $pack
components:
  Animator: {clips: {Out: {self.scale: [0: 1, 0.4: 1.5 back, 0.8: 1.25]}, Shrink: {Elsewhere.scale: [0: 4]}}}
children:
  - name: Doll
    scale: 0.8
    components:
      UiSkeleton: {skeleton: packs/$pack/skeleton, art: packs/$pack/doll-card, animation: idle}
      Caller: {calls: ["Doll:Play(wave)"]}
)yaml");
    Write("scenes/Menu.yaml", "children:\n  - {extends: scenes/menu/card, with: {pack: a}}\n");
  }

  json Sheet(const std::string& name) const { return json::parse(ReadFile(Baked(name))); }

  static std::vector<std::string> Ids(const json& sheet) {
    std::vector<std::string> ids;
    for (const json& sprite : sheet["sprites"]) ids.push_back(sprite["id"]);
    return ids;
  }
};

TEST_F(PlaceSheets, HoldWhatThePlaceShowsAtRestAndWhatItsAnimationsShowAtTheSizeItShowsThem) {
  BakeWell();
  const json card = Sheet("packs/a/doll-card.sheet");
  EXPECT_THAT(Ids(card), UnorderedElementsAre("body", "hat", "eyes-open", "eyes-closed",
                                              "eyes-happy", "mouth-smile", "mouth-wide"));
  // The doll's own scale, the most that the card's animator zooms it with the overshoot of its
  // ease, and the most that what it plays stretches a bone.
  EXPECT_DOUBLE_EQ(card["drawnAt"], 0.8 * 1.55 * 1.1);
  const json whole = Sheet("packs/a/doll.sheet");
  EXPECT_EQ(whole["sprites"].size(), 9u) << "the drawing's own sheet is as it was";
  EXPECT_FALSE(whole.contains("drawnAt"));
  for (int density = 0; density < 2; ++density) {
    // The texels grow with the drawn scale, 1.364 here, so the art is as sharp on the card as the
    // whole sheet is at scale 1.
    const double texels = whole["densities"][density]["texelsPerUnit"];
    EXPECT_DOUBLE_EQ(card["densities"][density]["texelsPerUnit"],
                     texels * card["drawnAt"].get<double>());
    const json& page = card["densities"][density]["pages"][0];
    EXPECT_EQ(page["file"], "doll-card." + std::to_string(density) + ".0.webp");
    EXPECT_TRUE(fs::exists(Baked("packs/a/" + page["file"].get<std::string>())));
  }
}

TEST_F(PlaceSheets, FollowAChangeOfWhatThePlacePlays) {
  BakeWell();
  std::string card = ReadFile(options.content / "scenes/menu/card.yaml");
  // The 10 is the length of Play(wave). The happy eyes and the wide mouth go with it, and the sad
  // mouth comes in.
  Write("scenes/menu/card.yaml", card.replace(card.find("Play(wave)"), 10, "Play(sulk)"));
  Write("packs/a/skeleton.yaml",
        ReadFile(options.content / "packs/a/skeleton.yaml") + "  sulk: {from: sulk}\n");
  BakeWell();
  EXPECT_THAT(
      Ids(Sheet("packs/a/doll-card.sheet")),
      UnorderedElementsAre("body", "hat", "eyes-open", "eyes-closed", "mouth-smile", "mouth-sad"));
}

TEST_F(PlaceSheets, AnArtThatCannotBeCutIsRefusedWhereTheSceneAsksForIt) {
  const std::pair<std::string, std::string> cases[] = {
      {"children:\n  - {extends: scenes/menu/card, with: {pack: b}}\n",
       "its art is for a skeleton, and there is none"},
      {"children:\n  - {extends: scenes/menu/card}\n", "nothing is given for $pack"},
  };
  for (const auto& [menu, message] : cases) {
    Write("scenes/Menu.yaml", menu);
    const Report report = Bake(options);
    EXPECT_THAT(report.errors, ElementsAre(HasSubstr("card.yaml:9: " + message))) << menu;
  }
  // The menu is put right first, so that the skeleton's missing drawing is the one fault left.
  Write("scenes/Menu.yaml", "children:\n  - {extends: scenes/menu/card, with: {pack: a}}\n");
  Write("packs/a/skeleton.yaml", "art: ~/puppet\n");
  EXPECT_THAT(Bake(options).errors,
              ElementsAre(HasSubstr("there is no drawing packs/a/puppet.svg to cut")));
}

}  // namespace
}  // namespace bake
