/*
 * Runs the routines of Actions on a small scene of a ball, a veil and a pin, and compares
 * positions, colours and angles partway and at the end. The routines are started on the camera,
 * which no test destroys, so a routine that stops early does so because of its subject and not its
 * host. The image tests write files to the device's data folder and wait for the loading routine
 * to hand over its result.
 */
#include "game/core/actions.h"

#include <fstream>
#include <glm/gtc/quaternion.hpp>

#include "engine/scene/camera.h"
#include "support/app_test.h"

namespace {

using TesselUtils::Actions;

class ActionsTest : public support::AppTest {
 protected:
  ActionsTest() {
    EnterScene(R"(
  - {name: Ball, components: {SpriteView: {}, Collider: {radius: 1}}}
  - {name: Veil, components: {Image: {color: "#336699"}}}
  - {name: Pin, position: [3, 0]}
)");
    ball = Named("Ball");
    veil = The<Image>();
    host = The<Camera>();
    Frames();
  }

  // A routine started on a host gives nothing back, so this one wraps the loading task and writes
  // the result through pointers. The flag is set last, so whoever sees it set finds the result in
  // place.
  static Task<> Keep(Task<std::optional<TesselUtils::FileTexture>> loading,
                     std::optional<TesselUtils::FileTexture>* loaded, bool* done) {
    *loaded = co_await loading;
    *done = true;
  }
  std::optional<TesselUtils::FileTexture> LoadPNG(const std::string& path,
                                                  Vec2 largest = Vec2(64)) {
    std::optional<TesselUtils::FileTexture> loaded;
    bool done = false;
    host->StartRoutine(Keep(Actions::LoadPNG(path, largest), &loaded, &done));
    EXPECT_TRUE(RunUntilServed([&] { return done; }));
    return loaded;
  }

  Ref<Object> ball;
  Ref<Image> veil;
  Ref<Component> host;
};

TEST_F(ActionsTest, EachPropertyIsHalfwayAtHalfTimeAndEndsExactlyOnItsTarget) {
  Object& pin = Named("Pin");
  host->StartRoutine(Actions::MoveOverSeconds(ball, {4, 2, 0}, 1));
  // The pin starts at x 3, so halfway to 5 is 4. The 9 in z is there to be ignored: the end
  // position has z 0.
  host->StartRoutine(Actions::MoveOverSecondsByUiRect(pin, {5, 0, 9}, 1));
  host->StartRoutine(Actions::ScaleOverSeconds(ball, Vec3(3), 1));
  host->StartRoutine(Actions::ChangeColorOverTime(ball, kBlack, 1));
  host->StartRoutine(Actions::FadeOverTime(veil, 0.2f, 1));
  const Color& ballColor = ball->Get<SpriteView>().color;
  // Kept to show that the fade changes only alpha, from 1 through 0.6 to 0.2.
  const Vec3 veilTint = veil->color;

  Run(0.5f);
  EXPECT_NEAR(ball->WorldPosition().x, 2, 0.1);
  EXPECT_NEAR(pin.anchoredPosition.x, 4, 0.1);
  EXPECT_NEAR(ball->scale.y, 2, 0.1);
  EXPECT_NEAR(ballColor.r, 0.5, 0.05);
  EXPECT_NEAR(veil->color.a, 0.6, 0.05);

  Run(0.6f);
  EXPECT_EQ(ball->WorldPosition(), Vec3(4, 2, 0));
  EXPECT_EQ(pin.anchoredPosition, Vec3(5, 0, 0));
  EXPECT_EQ(ball->scale, Vec3(3));
  EXPECT_EQ(ballColor, kBlack);
  EXPECT_EQ(veil->color, Color(veilTint, 0.2f));
}

TEST_F(ActionsTest, NoDurationLandsAtOnceAndADestroyedSubjectEndsTheRoutineQuietly) {
  host->StartRoutine(Actions::FadeOverTime(veil, 0.5f, 0));
  // No frame has run since the start, so a duration of 0 must set the end value within
  // StartRoutine.
  EXPECT_EQ(veil->color.a, 0.5f);

  const Routine fade = host->StartRoutine(Actions::FadeOverTime(veil, 0, 1));
  const Routine move = host->StartRoutine(Actions::MoveOverSeconds(ball, Vec3(1), 1));
  // At speed 0 the ball never arrives, so only the loss of the ball can end this routine.
  const Routine stuck = host->StartRoutine(Actions::MoveOverSpeed(ball, Vec3(9), 0));
  Run(0.3f);
  EXPECT_TRUE(stuck.Running());
  Destroy(veil->object());
  Destroy(*ball);
  Frames(3);
  EXPECT_FALSE(fade.Running() || move.Running() || stuck.Running());
}

TEST_F(ActionsTest, TurnsTakeTheShorterWayAndTheWobbleSettlesUpright) {
  // From 350 to 30 the shorter way is 40 degrees up through 0, with 10 at half time; the longer
  // way would be at 190 then.
  ball->rotation = 350;
  host->StartRoutine(
      Actions::RotateOverSeconds(ball, glm::angleAxis(glm::radians(30.f), Vec3(0, 0, 1)), 1));
  Run(0.5f);
  EXPECT_NEAR(ball->rotation, 10, 1);
  Run(0.6f);
  EXPECT_NEAR(ball->rotation, 30, 0.001);

  ball->rotation = 0;
  host->StartRoutine(Actions::ActionWrong(host, ball));
  // The wobble must reach 15, -15 and 15 in this order, each within 3 degrees and 0.3 seconds of
  // the one before.
  for (const float peak : {15.f, -15.f, 15.f}) {
    EXPECT_TRUE(RunUntil([&] { return std::abs(ball->rotation - peak) < 3; }, 0.3f)) << peak;
  }
  Run(0.3f);
  EXPECT_EQ(ball->rotation, 0);
}

TEST_F(ActionsTest, AMoveAtASpeedStopsOnItsGoal) {
  Object& pin = Named("Pin");
  const Routine move = host->StartRoutine(Actions::MoveOverSpeed(pin, Vec3(0), 2));
  Run(0.5f);
  // From x 3 at 2 units a second, half a second leads to 2, outside the ball's radius of 1. The
  // whole way takes 1.5 seconds, and the test runs 1.6.
  EXPECT_NEAR(pin.WorldPosition().x, 2, 0.1);
  EXPECT_FALSE(Actions::IsObjectInCollider(pin, *ball));
  Run(1.1f);
  EXPECT_FALSE(move.Running());
  EXPECT_TRUE(Actions::IsObjectInCollider(pin, *ball));
}

TEST_F(ActionsTest, AFileThatIsNoImageOrTooLargeGivesABlankTextureAndAMissingOneNone) {
  const std::string path = device.dataFolder + "/icon.small.png";
  // Nothing has been written at this path yet. A missing file and a folder both give no texture at
  // all, unlike the unreadable contents below.
  EXPECT_FALSE(LoadPNG(path));
  EXPECT_FALSE(LoadPNG(device.dataFolder));
  for (const std::string& bytes : {std::string("words"), support::PngHeader(8193, 1)}) {
    // The stream is a temporary, so the file is closed at the end of this statement, before it is
    // loaded.
    std::ofstream(path) << bytes;
    const auto loaded = LoadPNG(path).value();
    // The name ends at the first dot, not the last: icon.small.png becomes icon.
    EXPECT_EQ(loaded.name, "icon");
    EXPECT_FALSE(loaded.decoded);
    EXPECT_EQ(loaded.texture->Size(), Vec2(2));
  }
}

TEST_F(ActionsTest, ALargePictureIsDecodedToFitAndASmallOneAsItIs) {
  const std::string path = device.dataFolder + "/banner.png";
  // The picture shrinks by one factor for both sides, so 8192 by 2048 is divided by 128 and gives
  // 64 by 16. One that already fits in 64 by 64 is not enlarged.
  const std::pair<Vec2, Vec2> cases[] = {
      {{8192, 8192}, {64, 64}}, {{8192, 2048}, {64, 16}}, {{40, 30}, {40, 30}}};
  for (const auto& [claimed, decoded] : cases) {
    std::ofstream(path) << support::PngHeader(claimed.x, claimed.y);
    const auto loaded = LoadPNG(path).value();
    EXPECT_TRUE(loaded.decoded);
    EXPECT_EQ(loaded.texture->Size(), decoded);
  }
}

}  // namespace
