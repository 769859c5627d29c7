/*
 * Checks what the game derives from the shape of the screen, the layout components that size
 * objects from others, and two display helpers that work from frame to frame. The tests set the
 * screen or the frame time, enter a small scene and compare sizes, colours or text after some
 * frames.
 */
#include "engine/ui/text.h"
#include "game/core/layout_components.h"
#include "game/core/screen_utils.h"
#include "support/app_test.h"

namespace {

using namespace TesselUtils;
using ScreenShape = support::AppTest;

// Each screen as it is listed, and turned a quarter. Only a screen wider than it is high lies
// sideways: a square one is upright either way.
TEST_F(ScreenShape, IsToldFromTheRatioOfItsSidesHoweverItIsTurned) {
  using enum ScreenType;
  // The ratio is the longer side over the shorter. Tablet still holds at 1.55 and Phone begins by
  // 1.6; LongPhone begins between 1.9 and 1.91. IsIpad draws its own line, between 1.6 and 1.61,
  // so 1920 x 1200 is a Phone by type and an iPad by that answer.
  const std::tuple<Vec2, ScreenType, bool> cases[] = {
      {{1200, 1200}, Tablet, true},     {{2048, 1536}, Tablet, true},
      {{1550, 1000}, Tablet, true},     {{1920, 1200}, Phone, true},
      {{1610, 1000}, Phone, false},     {{1900, 1000}, Phone, false},
      {{1910, 1000}, LongPhone, false}, {{2340, 1080}, LongPhone, false}};
  for (const auto& [size, type, tabletLike] : cases) {
    const bool square = size.x == size.y;
    for (const bool turned : {false, true}) {
      screen.size = turned ? Vec2(size.y, size.x) : size;
      Frames();
      EXPECT_EQ(ScreenUtils::GetScreenType(), type) << screen.size.x;
      EXPECT_EQ(DeviceInfo::IsIpad(), tabletLike) << screen.size.x;
      EXPECT_EQ(DeviceInfo::IsDeviceLandscape(), !turned && !square) << screen.size.x;
    }
  }
}

TEST_F(ScreenShape, SizesTheLayoutComponents) {
  screen.size = {2800, 1260};
  EnterScene(R"(
  - {name: Source, size: [1000, 500]}
  - {name: Kept, size: [100, 50], components: {RelativeStreching: {height: 200}}}
  - name: Heir
    size: [10, 20]
    components: {InheritRectSize: {inheritedRect: Source, inheritWidth: true, offsetX: 100}}
  - {name: Picture, components: {Image: {}, StrechImage: {relativeRect: Source, offsetY: 50}}}
  - {name: Wide, components: {UIScaller: {xScale: 2}}}
  - {name: Inset, components: {StrechRectRelativeTo: {relativeRect: Source, offsetX: 1, offsetY: 2}}}
  - name: Window
    size: [600, 200]
    children:
      - {name: Flat, anchor: fill, components: {AspectRatioFitter: {aspectRatio: 4}}}
      - {name: Square, size: [5, 7], components: {AspectRatioFitter: {}}})");
  Frames(3);
  // Keeps its own 2:1 shape at the height of 200.
  EXPECT_EQ(Named("Kept").Size(), Vec2(400, 200));
  // The width is the source's 1000 less the offset of 100; the height was not asked for and stays.
  EXPECT_EQ(Named("Heir").Size(), Vec2(900, 20));
  EXPECT_EQ(Named("Picture").Size(), Vec2(960, 450));
  EXPECT_EQ(Named("Wide").scale, Vec3(2, 1, 0));
  // Each offset is taken off once, not once for each side.
  EXPECT_EQ(Named("Inset").Size(), Vec2(999, 498));
  // The fitter covers its parent instead of fitting inside it: a ratio of 4 at the full height of
  // 200 gives 800, wider than the window's 600. With no ratio given it makes a square, and the
  // object's own 5 x 7 does not count.
  EXPECT_EQ(Named("Flat").Size(), Vec2(800, 200));
  EXPECT_EQ(Named("Square").Size(), Vec2(600, 600));
}

using Display = support::AppTest;

TEST_F(Display, ConnectedImagesTakeTheirColourOnEvenFrames) {
  EnterScene(R"(
  - {name: Led, components: {Image: {}}}
  - name: Leader
    components: {Image: {}, ImageColorConnecterComponent: {parentalImage: ., connectedImages: [Led]}})");
  for (const float red : {0.25f, 0.5f, 0.75f}) {
    const Color color = Named("Leader").Get<Image>().color = {red, 0, 0, 0.5f};
    Frames();
    // Three frames in a row hold both even and odd numbers, and each round has a new colour, so a
    // copy made on the wrong frame is noticed.
    EXPECT_EQ(Named("Led").Get<Image>().color == color, FrameNumber() % 2 == 0);
  }
}

TEST_F(Display, TheFrameRateReadoutSettlesOnTheRealRateAndOutlastsItsScene) {
  EnterScene(R"(
  - {name: Fast, components: {FrameRateComponent: {}}}
  - {name: Readout, components: {Canvas: {}, Text: {}, FpsStats: {fpsText: .}}})");
  EXPECT_EQ(screen.wishes.frameRate, 120);
  // 24.5 frames a second, which the readout must round up to 25.
  frameSeconds = 1 / 24.5f;
  Frames();
  EXPECT_EQ(screen.wishes.frameRate, 60);
  EnterScene("  - {name: Nothing}", "Next");
  Frames(60);
  // The object is found under this name and no longer as Readout, and it has outlived the scene
  // that it came from.
  EXPECT_EQ(Named("FPSCanvasDD").Get<Text>().text, "FPS: 25");
}

}  // namespace
