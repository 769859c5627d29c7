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
    const auto steps = Split(path, '/');
    if (steps.size() == 2 && steps[0] == "scenes") {
      EXPECT_NO_THROW(BuildScene(path));
    } else if (steps[0] == "packs" && kinds.contains(std::string(steps.back()))) {
      EXPECT_NO_THROW(LoadTemplate(path));
    }
  }
}

}  // namespace
