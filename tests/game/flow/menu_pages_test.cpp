#include "engine/scene/camera.h"
#include "engine/services/preferences.h"
#include "engine/services/services.h"
#include "game/flow/pack_carousel.h"
#include "support/app_test.h"

namespace {

/// The menu leaves the pages of the cards beside the screen out until they come.
class MenuPages : public support::AppTest {
 protected:
  void Open(Vec2 screenSize) {
    screen.size = screenSize;
    Restart();
    ThePreferences().SetInt("last_pack", 6);
    AddFile("scenes/dress-up.yaml", "extends: stage");
    EnterScene(R"(
  - {name: Back Key, components: {EscapeButtonClickHandler: {}}}
  - name: Packs
    components: {PackGameRoutineController: {packNames: [a, b, c, d, e, f, g, h, i, j, k, l, m]}})");
    Frames();
    ASSERT_TRUE(app->Start("MainMenu"));
    Run(2);
  }
};

TEST_F(MenuPages, ADragBringsInTheCardsBesideTheScreenWithTheirPictures) {
  for (const Vec2 size : {Vec2(1280, 720), Vec2(1024, 768), Vec2(2400, 1080)}) {
    for (const float towards : {-1.f, 1.f}) {
      Open(size);
      const int before = screen.framesLackingPixels;
      const Object& middle = The<Scroll>().GetCurrentObjectInCenter();
      const float x = middle.WorldPosition().x;
      // A fling: after the first move, which starts the drag, each takes the cards beside the
      // screen far into it.
      const float step = towards * std::abs(ScreenToWorld({0, 0}).x) / 4;
      Press({x, 0});
      MoveTo({x + step / 10, 0});
      for (int move = 1; move <= 6; ++move) MoveTo({x + move * step, 0});
      EXPECT_GT(std::abs(middle.WorldPosition().x - x), std::abs(step)) << size.x << " " << towards;
      Release({x + 6 * step, 0});
      EXPECT_EQ(screen.framesLackingPixels, before) << size.x << " " << towards;
    }
  }
}

}  // namespace
