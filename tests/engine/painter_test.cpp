#include "engine/ui/painter.h"

#include "engine/assets/resources.h"
#include "engine/scene/loader.h"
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

TEST_F(Painting, PagesAreLoadedForWhatIsHiddenOrNearButNotForWhatIsFarAway) {
  EnterScene(R"(
- name: Canvas
  components: {Canvas: {}}
  children:
    - {name: Hidden, active: false, components: {Image: {sprite: packs/pirate/tile/name}}}
    - {name: Far, position: [5000, 0], components: {Image: {sprite: packs/witch/tile/name}}}
)");
  const auto loaded = [&](const std::string& pack) {
    const auto sprite = Load<Sprite>("packs/" + pack + "/tile/name");
    return sprite->frames[0].page->DecodedBytes() + sprite->frames[1].page->DecodedBytes() > 0;
  };
  Frames(2);
  EXPECT_TRUE(loaded("pirate"));
  EXPECT_FALSE(loaded("witch"));

  Object& far = Named("Far");
  far.anchoredPosition.x = (Named("Canvas").Size().x + far.Size().x) / 2 + 100;
  Frames();
  EXPECT_TRUE(loaded("witch"));
}

TEST_F(Painting, AQuadJoinsAnEarlierBatchOnlyWhenNothingBetweenOverlapsIt) {
  const auto card = screen.MakeTexture({1, 1}), label = screen.MakeTexture({1, 1});
  Painter painter;
  painter.BeginFrame();
  painter.BeginGraphic({}, kWhite);
  const Rect left{{-2, 0}, {-1, 1}}, right{{1, 0}, {2, 1}};
  painter.Draw(card, left);
  painter.Draw(label, left);
  painter.Draw(card, right);
  painter.Draw(card, left);

  std::vector<std::vector<int>> quads;
  for (const DrawList::Batch& batch : painter.Frame().batches) {
    quads.emplace_back();
    for (int at = 0; at < batch.indexCount; at += 6) {
      quads.back().push_back(painter.Frame().indices[batch.firstIndex + at] / 4);
    }
  }
  EXPECT_EQ(quads, (std::vector<std::vector<int>>{{0, 2}, {1}, {3}}));
}

}  // namespace
