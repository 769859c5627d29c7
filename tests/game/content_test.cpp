/*
 * Loads the shipped scenes and pack templates to prove that they build, then feeds in small faulty
 * templates to prove that the loader refuses them. For the faulty ones both the message and the
 * reported line are checked, as these are what leads an author of content to the mistake.
 */
#include "engine/assets/data.h"
#include "engine/assets/resources.h"
#include "engine/scene/loader.h"
#include "support/app_test.h"

namespace {

using namespace engine;
using Content = support::AppTest;

TEST_F(Content, EverySceneAndEveryPackTemplateLoads) {
  const std::set<std::string> kinds = {"character", "closet",   "shelf",
                                       "puzzles",   "minigame", "dance"};
  for (const std::string& file : TheResources().List()) {
    if (!file.ends_with(".yaml")) continue;
    const std::string path = file.substr(0, file.size() - 5);
    // A scene counts only directly under scenes, while a template may lie at any depth under packs
    // if its last step is a known kind: packs/santa/minigame.yaml gives the steps packs, santa,
    // minigame and is loaded.
    const auto steps = Split(path, '/');
    if (steps.size() == 2 && steps[0] == "scenes") {
      // EXPECT rather than ASSERT, so one broken file does not hide the ones after it.
      EXPECT_NO_THROW(BuildScene(path));
    } else if (steps[0] == "packs" && kinds.contains(std::string(steps.back()))) {
      EXPECT_NO_THROW(LoadTemplate(path));
    }
  }
}

TEST_F(Content, AComponentWhoseTreeIsWrongFailsWhereItIsWritten) {
  // Each text continues the components block, hence the indent of two spaces; a line that starts
  // with children returns to the level of Thing itself.
  const std::pair<std::string, std::string> cases[] = {
      {"  MonsterSubLevelElement: {id: 1}\nchildren: [{name: Cone}]",
       "Thing has no child 1 (where the hint points)"},
      {"  FairyTapAction: {index: 0}", "Thing has no child 0 (where the hint points)"},
      {"  PuzzlePosition: {}\nchildren: [{name: Shadow}, {name: Piece, components: {Image: {}}}]",
       "Thing/Shadow (the shadow) has no engine::Image"},
      {"  PuzzlePosition: {}\nchildren: [{name: A, components: {Image: {}}}, "
       "{name: B, components: {Image: {}}}]",
       "Thing has no child Puzzle (where its piece is dropped)"},
      {"  MermaidGamePairController:\n    groups: [{gamePairs: [{parent: Pair}]}]\n"
       "children: [{name: Pair, children: [{name: Pieces, children: [{name: Slot}]}, "
       "{name: Places}]}]",
       "Thing/Pair/Pieces/Slot has no child 0 (the slot's piece)"},
      {"  PrincePlatformTapAction: {}",
       "has no PrincePlatformAnimation on it or below it (its bounce)"},
      {"  SceneTransition: {}\nchildren: [{name: Layer, components: {Image: {}}}]",
       "Thing has no child Image (the fade layer)"},
      {"  MenuItemController: {progresBarTemplate: Bar}\nchildren: [{name: Bar}]",
       "Thing/Bar has no child progress (the bar's fill)"},
  };
  for (const auto& [component, message] : cases) {
    AddFile("faulty.yaml", "name: Thing\ncomponents:\n" + component);
    const int line = component.find("groups") == std::string::npos ? 3 : 4;
    EXPECT_THAT([] { LoadTemplate("faulty"); },
                testing::ThrowsMessage<ContentError>(
                    testing::AllOf(testing::HasSubstr("faulty.yaml:" + std::to_string(line) + ": "),
                                   testing::HasSubstr(message))))
        << component;
  }
}

}  // namespace
