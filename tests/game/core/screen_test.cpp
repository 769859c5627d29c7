#include "game/core/layout_components.h"
#include "game/core/screen_utils.h"
#include "support/app_test.h"

namespace {

using namespace TesselUtils;
using ScreenShape = support::AppTest;

TEST_F(ScreenShape, IsToldFromTheRatioOfItsSidesHoweverItIsTurned) {
  using enum ScreenType;
  const std::tuple<Vec2, ScreenType, bool> cases[] = {
      {{2048, 1536}, Tablet, true}, {{1550, 1000}, Tablet, true}, {{1920, 1200}, Phone, true},
      {{1610, 1000}, Phone, false}, {{1900, 1000}, Phone, false}, {{2340, 1080}, LongPhone, false}};
  for (const auto& [size, type, tabletLike] : cases) {
    for (const Vec2 turned : {size, Vec2(size.y, size.x)}) {
      screen.size = turned;
      Frames();
      EXPECT_EQ(ScreenUtils::GetScreenType(), type) << turned.x;
      EXPECT_EQ(DeviceInfo::IsIpad(), tabletLike) << turned.x;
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
  - {name: Wide, components: {UIScaller: {xScale: 2}}})");
  Frames(3);
  EXPECT_EQ(Named("Kept").Size(), Vec2(400, 200));
  EXPECT_EQ(Named("Heir").Size(), Vec2(900, 20));
  EXPECT_EQ(Named("Picture").Size(), Vec2(960, 450));
  EXPECT_EQ(Named("Wide").scale, Vec3(2, 1, 0));
}

}  // namespace
