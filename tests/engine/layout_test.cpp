/*
 * Lays out small canvases written as YAML and compares where the children end up, in whole canvas
 * units, with sums that can be done by hand. Layouts take effect when frames are run, so a change
 * is followed by Frames or Run before anything is measured. Text is judged by the size of the
 * textures in the last frame, and the list by moving a finger over it.
 */
#include "engine/ui/layout.h"

#include "engine/ui/scroll_list.h"
#include "engine/ui/text.h"
#include "support/app_test.h"

namespace {

using namespace engine;
using Layout = support::AppTest;

constexpr float kUnit = kWorldHeight / kCanvasHeight;

// Rounded to whole units, so that rectangles can be compared for equality in spite of float
// arithmetic; y grows upwards.
Rect OnCanvas(const Object& object) {
  const Rect world = object.WorldMatrix().Bounds(object.LocalRect());
  return {glm::round(world.min / kUnit), glm::round(world.max / kUnit)};
}

TEST_F(Layout, AColumnMakesRoomForAParagraphInTheFrameItAppears) {
  EnterScene(R"(
  - name: Canvas
    components: {Canvas: {}}
    children:
      - name: Column
        size: [400, 0]
        pivot: [0.5, 1]
        components: {VerticalLayout: {padding: [20, 10], spacing: 5}}
        children:
          - name: Card
            components: {VerticalLayout: {padding: 30}}
            children:
              - {name: Words, active: false, components: {Text: {text: one two three four five six}}}
          - {name: Badge, size: 50, components: {LayoutItem: {ignore: true}}}
          - {name: Last, size: 100, pivot: 0, components: {LayoutItem: {keepWidth: true}}})");
  Frames();
  // The empty card is 2 * 30 = 60 high: from -10 to -70, then 5 of spacing, so Last starts at -75
  // and the column ends at -175 - 10 = -185. Neither the ignored badge nor the inactive words take
  // room.
  EXPECT_EQ(OnCanvas(Named("Last")), (Rect{{-50, -175}, {50, -75}}));
  EXPECT_EQ(OnCanvas(Named("Column")), (Rect{{-200, -185}, {200, 0}}));

  Named("Card").Child("Words").SetActive(true);
  Frames();
  const float lines = The<Text>().PreferredSize(300).y;
  EXPECT_GT(lines, 80);
  // 400 - 2 * 20 - 2 * 30 = 300 is the width left for the words.
  EXPECT_EQ(Named("Words").Size(), Vec2(300, lines));
  EXPECT_NEAR(OnCanvas(Named("Last")).max.y, -75 - lines, 1);
}

TEST_F(Layout, WordsTooManyForTheirRoomAtTheirLeastSizeAreCutThereAndNoWider) {
  const std::string words = "Tap a friend in the menu, then play and dance together";
  for (const bool wrap : {false, true}) {
    EnterScene(R"(
  - name: Canvas
    components: {Canvas: {}}
    children:
      - name: Label
        size: [300, 80]
        components: {Text: {fontSize: 40, minFontSize: 30, wrap: )" +
               std::string(wrap ? "true" : "false") + "}}");
    The<Text>().text = words;
    Frames();
    Vec2 drawn{0};
    for (const DrawList::Batch& batch : screen.lastFrame.batches) {
      if (batch.texture) drawn = glm::max(drawn, batch.texture->Size());
    }
    // The bitmap has a clear pixel all round.
    const float pixels = screen.size.y / kCanvasHeight;
    EXPECT_LE(drawn.x, 300 * pixels + 2) << wrap;
    EXPECT_GT(drawn.x, 250 * pixels) << wrap;
    EXPECT_LE(drawn.y, 80 * pixels + 2) << wrap;
  }
}

TEST_F(Layout, AGridSetsItsWidthOrSharesIt) {
  EnterScene(R"(
  - name: Canvas
    components: {Canvas: {}}
    children:
      - name: Grid
        pivot: [0, 1]
        components: {GridLayout: {columns: 2, cellSize: [100, 50], spacing: 10, padding: 5}}
        children: [{name: A}, {name: Off, active: false}, {name: B}, {name: C}])");
  Frames();
  // Cells, gap and padding add up to 5 + 100 + 10 + 100 + 5 = 220 and 5 + 50 + 10 + 50 + 5 = 120.
  // The inactive child takes no cell, so B is second in the first row.
  EXPECT_EQ(Named("Grid").Size(), Vec2(220, 120));
  EXPECT_EQ(OnCanvas(Named("B")), (Rect{{115, -55}, {215, -5}}));
  EXPECT_EQ(OnCanvas(Named("C")), (Rect{{5, -115}, {105, -65}}));

  // Without a cell width the columns share the grid's: (420 - 2 * 5 - 10) / 2 = 200 each.
  The<GridLayout>().cellSize.x = 0;
  Named("Grid").sizeDelta.x = 420;
  Frames();
  EXPECT_EQ(OnCanvas(Named("B")), (Rect{{215, -55}, {415, -5}}));
}

TEST_F(Layout, AListFollowsTheFingerGlidesToItsEndAndTellsDragsFromTaps) {
  EnterScene(R"yaml(
  - name: Canvas
    components: {Canvas: {}}
    children:
      - {name: Unclicked}
      - name: List
        size: 400
        components: {ScrollList: {content: Content}}
        children:
          - {name: Content, size: [400, 1000], components: {Button: {onClick: ["Unclicked:SetActive(false)"]}}})yaml");
  auto& list = The<ScrollList>();
  std::vector<bool> glides;
  ScrollList::AutoScrolled += {&list, [&](bool far) { glides.push_back(far); }};
  Frames();
  Drag({0, 0}, {0, 100 * kUnit});
  Run(1);
  EXPECT_NEAR(OnCanvas(Named("Content")).max.y, 300, 10);

  Press({0, -1});
  for (float y : {-0.5f, 0.0f, 0.5f}) MoveTo({0, y});
  Release({0, 0.5f});
  EXPECT_LT(list.Offset(), 400);
  Run(2);
  // The content's lower edge rests on the window's: 1000 high in 400, it can be moved by 600 at
  // most.
  EXPECT_EQ(OnCanvas(Named("Content")).min.y, -200);
  EXPECT_TRUE(!glides.empty() && glides.back());

  Press({0, 3});
  Release({0, 3});
  EXPECT_TRUE(FindObject("Unclicked")) << "neither the drags nor a tap outside the window click";
  Tap(list.object());
  EXPECT_FALSE(FindObject("Unclicked"));
}

}  // namespace
