#include "engine/ui/painter.h"

#include "engine/assets/resources.h"
#include "engine/ui/graphic.h"
#include "support/app_test.h"

namespace {

using namespace engine;
using Painting = support::AppTest;

TEST_F(Painting, PagesOutOfSightMakeRoomForNewOnesAndPagesInSightStay) {
  std::vector<const Sprite*> backdrops;
  std::vector<Asset<Sheet>> sheets;
  for (const std::string pack : {"pirate", "witch", "alien", "santa", "fairy", "dwarf"}) {
    sheets.push_back(Load<Sheet>("packs/" + pack + "/stage"));
    backdrops.push_back(&sheets.back()->sprites.front());
  }
  const auto bytesOf = [&](int index) { return backdrops[index]->frames[1].page->DecodedBytes(); };
  Painter painter;
  const auto show = [&](std::initializer_list<int> indices) {
    painter.BeginFrame();
    painter.BeginGraphic({}, kWhite);
    for (const int index : indices) painter.Draw(*backdrops[index]);
  };

  for (int passing = 1; passing < 6; ++passing) show({passing, 0});
  std::size_t total = 0;
  for (int index = 0; index < 6; ++index) total += bytesOf(index);
  EXPECT_LE(total, Painter::kPageBudgetBytes);
  EXPECT_EQ(bytesOf(1), 0u);
  EXPECT_GT(bytesOf(3), 0u) << "there is room for it";

  show({0, 1, 2, 3, 4, 5});
  for (int index = 0; index < 6; ++index) EXPECT_GT(bytesOf(index), 0u) << index;
}

}  // namespace
