/*
 * Checks which pictures are decoded, at what size, and how drawn quads are gathered into batches.
 * The size of the screen decides between the densities of a sheet, so tests that depend on it set
 * screen.size before they load. DecodedBytes tells whether a page is in memory. Two tests drive a
 * Painter by hand; others let Frames load and draw what a scene holds.
 */
#include "engine/ui/painter.h"

#include "engine/assets/resources.h"
#include "engine/scene/loader.h"
#include "engine/ui/graphic.h"
#include "support/app_test.h"

namespace {

using namespace engine;
using Painting = support::AppTest;

TEST(PageSizes, AScreenTakesTheSmallestPagesThatGiveEachPixelATexel) {
  struct Case {
    Vec2 screen;
    int density;
    float share;
  };
  // Pixels a unit are the shorter side over 1080, so an upright screen counts like a wide one. The
  // shares fit pages of 0.7 and 1.3 texels a unit: 480 / 1080 = 0.444 and 0.444 / 0.7 = 0.635; 900
  // / 1080 = 0.833 and 0.833 / 1.3 = 0.641.
  for (const auto& [screen, density, share] : std::initializer_list<Case>{
           {{1280, 720}, 0, 1},       // 0.67 pixels a unit: the small pages, nearly exact
           {{800, 480}, 0, 0.635f},   // 0.44: the small ones, decoded smaller
           {{1280, 800}, 0, 1},       // 0.74: as good as the small ones
           {{1600, 900}, 1, 0.641f},  // 0.83: the large ones, decoded smaller
           {{2400, 1080}, 1, 1},      // 1.0: the large ones, whole, since scaling softens
           {{1080, 2400}, 1, 1},      // upright, the same
           {{2048, 1536}, 1, 1},      // 1.42: the largest there are
       }) {
    const PageSize taken = ChoosePageSize(screen, kUsualDensities);
    EXPECT_EQ(taken.density, density) << screen.x << "x" << screen.y;
    EXPECT_NEAR(taken.share, share, 0.001) << screen.x << "x" << screen.y;
  }
}

TEST_F(Painting, ASheetsPagesComeAtTheSizeThatTheScreenTakes) {
  // This size takes the second density at a share of 0.641, hence frames[1] and the factor below.
  screen.size = {1600, 900};
  const auto sprite = Load<Sprite>("packs/pirate/tile/name");
  const Sprite::Frame& frame = sprite->Shown();
  EXPECT_EQ(&frame, &sprite->frames[1]);
  const Vec2 baked =
      support::BlindScreen::SizeOfPicture(TheResources().Read(frame.page->File())).value();
  EXPECT_NEAR(frame.page->TexturePixels().x, baked.x * 0.641f, 1);
  EXPECT_NEAR(frame.page->TexturePixels().y, baked.y * 0.641f, 1);
  ASSERT_TRUE(frame.page->Get());
  const Vec2 texture = frame.page->Get()->Size();
  // Rounding by one pixel in both directions is a distance of 1.41, which 1.5 lets through.
  EXPECT_LE(glm::distance(texture, frame.page->TexturePixels()), 1.5f);
}

TEST_F(Painting, ASheetThatSaysItsDensitiesIsTakenByThemAndOneOutOfOrderIsRefused) {
  screen.size = {1280, 720};
  // Builds a sheet with two densities of one page each and a sprite with one frame per density. No
  // a.webp or b.webp is added, as the test asks only which frame is chosen.
  const auto sheet = [](const std::string& smaller, const std::string& larger) {
    const auto density = [](const std::string& texels, const std::string& file) {
      return R"({"texelsPerUnit": )" + texels + R"(, "pages": [{"file": ")" + file +
             R"(", "size": [10, 10]}]})";
    };
    return R"({"size": [100, 100], "densities": [)" + density(smaller, "a.webp") + ", " +
           density(larger, "b.webp") +
           R"(], "sprites": [{"id": "dot", "bounds": [0, 0, 10, 10], "pivot": [0, 0],
               "frames": [{"page": 0, "rect": [0, 0, 10, 10]}, {"page": 0, "rect": [0, 0, 10, 10]}]}]})";
  };
  // Half the usual sharpness: this screen needs the sharper of the two.
  AddFile("things/soft.sheet", sheet("0.35", "0.65"));
  // The screen gives 720 / 1080 = 0.67 pixels a unit, far more than 0.35 texels can fill.
  EXPECT_EQ(Load<Sprite>("things/soft/dot")->shown, 1);
  // The same, for sprites drawn at half their size: the smaller is as sharp there.
  const auto drawnAt = [&](const std::string& scale) {
    // substr(1) drops the sheet's opening brace, because drawnAt goes in front as the first key.
    return R"({"drawnAt": )" + scale + ", " + sheet("0.35", "0.65").substr(1);
  };
  // At half size a unit covers only 0.33 pixels, which 0.35 texels fill.
  AddFile("things/halved.sheet", drawnAt("0.5"));
  EXPECT_EQ(Load<Sprite>("things/halved/dot")->shown, 0);
  for (const char* scale : {"0", "-1", "1e9"}) {
    AddFile("things/unsized.sheet", drawnAt(scale));
    EXPECT_THROW(Load<Sprite>("things/unsized/dot"), ContentError) << scale;
  }
  // Densities have to rise from the first to the last; zero and 1e30 are refused as well.
  AddFile("things/turned.sheet", sheet("1.3", "0.7"));
  EXPECT_THROW(Load<Sprite>("things/turned/dot"), ContentError);
  AddFile("things/none.sheet", sheet("0", "0.7"));
  EXPECT_THROW(Load<Sprite>("things/none/dot"), ContentError);
  AddFile("things/huge.sheet", sheet("0.7", "1e30"));
  EXPECT_THROW(Load<Sprite>("things/huge/dot"), ContentError);
}

TEST_F(Painting, PagesOutOfSightMakeRoomForNewOnesAndPagesInSightStay) {
  std::vector<const Sprite*> backdrops;
  // Holds the sheets for the whole test, since backdrops are plain pointers into them.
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

  // Backdrop 0 is drawn in all five frames and the others in one each, so 1 has been out of sight
  // the longest and has to make room.
  for (int passing = 1; passing < 6; ++passing) show({passing, 0});
  std::size_t total = 0;
  for (int index = 0; index < 6; ++index) total += bytesOf(index);
  EXPECT_LE(total, Painter::kPageBudgetBytes);
  EXPECT_EQ(bytesOf(1), 0u);
  EXPECT_GT(bytesOf(3), 0u) << "there is room for it";

  // Page 1 had to go to keep within the budget, yet with all six drawn in one frame none may be
  // dropped.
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
  // Either density counts as loaded. Asking does not decode anything, or the witch would never be
  // found unloaded.
  const auto loaded = [&](const std::string& pack) {
    const auto sprite = Load<Sprite>("packs/" + pack + "/tile/name");
    return sprite->frames[0].page->DecodedBytes() + sprite->frames[1].page->DecodedBytes() > 0;
  };
  Frames(2);
  EXPECT_TRUE(loaded("pirate"));
  EXPECT_FALSE(loaded("witch"));

  // Standing just beside the screen it waits; coming in, it is loaded a few frames ahead.
  Object& far = Named("Far");
  // Half of each width: the distance at which the edges meet when both are placed by their
  // centres.
  const float outside = (Named("Canvas").Size().x + far.Size().x) / 2;
  far.anchoredPosition.x = outside + 100;
  Frames(3);
  EXPECT_FALSE(loaded("witch"));
  // Three steps of 30 take it from 100 to 10 units outside the edge, so it has to be loaded before
  // any of it shows.
  for (int frame = 0; frame < 3; ++frame) {
    far.anchoredPosition.x -= 30;
    Frames();
  }
  EXPECT_GT(far.anchoredPosition.x, outside) << "it is still out of sight";
  EXPECT_TRUE(loaded("witch"));
}

TEST_F(Painting, AModalPanelOutOfSightIsLoadedWhenItComesAndDrawnOnItsFirstFrame) {
  EnterScene(R"(
- name: Popup
  components: {Canvas: {modal: true}}
  children:
    - {name: Panel, position: [0, -1400], components: {Image: {sprite: scenes/menu/quit/panel}}}
)");
  const auto panel = Load<Sprite>("scenes/menu/quit/panel");
  const std::shared_ptr<Page>& page = panel->Shown().page;
  Frames(3);
  EXPECT_EQ(page->DecodedBytes(), 0u);

  // The panel jumps into view in one step, so no earlier frame could foresee it: its page must be
  // decoded and drawn within the one frame below.
  Named("Panel").anchoredPosition.y = 0;
  Frames();
  ASSERT_GT(page->DecodedBytes(), 0u);
  EXPECT_EQ(
      std::ranges::count(screen.lastFrame.batches, page->Get().get(), &DrawList::Batch::texture),
      1);
}

TEST_F(Painting, AQuadJoinsAnEarlierBatchOnlyWhenNothingBetweenOverlapsIt) {
  const auto card = screen.MakeTexture({1, 1}), label = screen.MakeTexture({1, 1});
  Painter painter;
  painter.BeginFrame();
  painter.BeginGraphic({}, kWhite);
  const Rect left{{-2, 0}, {-1, 1}}, right{{1, 0}, {2, 1}};
  // These are quads 0 to 3. Quad 2 may go back past the label to join 0, as left and right do not
  // touch. Quad 3 lies on the label; joined to 0 it would be drawn underneath, so it opens a batch
  // of its own.
  painter.Draw(card, left);
  painter.Draw(label, left);
  painter.Draw(card, right);
  painter.Draw(card, left);

  std::vector<std::vector<int>> quads;
  for (const DrawList::Batch& batch : painter.Frame().batches) {
    quads.emplace_back();
    for (int at = 0; at < batch.indexCount; at += 6) {
      // A quad has 6 indices and 4 vertices, so its first index divided by 4 gives its number,
      // whichever corner it starts from.
      quads.back().push_back(painter.Frame().indices[batch.firstIndex + at] / 4);
    }
  }
  EXPECT_EQ(quads, (std::vector<std::vector<int>>{{0, 2}, {1}, {3}}));
}

}  // namespace
