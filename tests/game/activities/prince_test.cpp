/*
 * Plays the "prince" climb: six platforms are tapped in order of their ids, then the dragon
 * carries him down to the princess. The scenery's offset, read through `Slid`, measures the
 * progress at 400 per platform, so 2400 is the top. `TapComponent::blocked` tells when the next
 * tap can be taken, and `Enter` waits for the game object before a test begins.
 */
#include "game/activities/prince/prince.h"

#include "activity_test.h"
#include "game/activities/prince/flowers.h"
#include "game/activities/prince/platforms.h"

namespace {

class Climb : public ActivityTest {
 protected:
  static Object& Platform(int id) { return Named("Platform" + std::to_string(id)); }
  void Enter() {
    EnterActivity("prince", {"minigame"});
    ASSERT_TRUE(RunUntil([] { return FindInScene<PrinceMiniGame>() != nullptr; }));
  }
  // The scenery moves down as he climbs, so the sign is turned to make progress positive.
  static float Slid() { return -Named("Climb").anchoredPosition.y; }
};

TEST_F(Climb, OnlyTheNextPlatformIsTakenAndNoneDuringTheOpening) {
  EnterActivity("prince", {"minigame"});
  // Waits for the platform only, not for the game as `Enter` does, so that the first tap falls
  // into the opening.
  ASSERT_TRUE(RunUntil([] { return FindObject("Platform0") != nullptr; }));
  Tap(Platform(0));
  Run(2);
  Tap(Platform(1));
  EXPECT_EQ(Playing(Named("Character")), "wrong1");
  Run(2);
  // Neither the tap during the opening nor the one on the wrong platform has moved him.
  EXPECT_EQ(Slid(), 0);

  Tap(Platform(0));
  Run(3);
  EXPECT_EQ(Slid(), 400);
  // A platform he has already taken is ignored and does not count as a mistake.
  Tap(Platform(0));
  EXPECT_EQ(Playing(Named("Character")), "idle");
}

TEST_F(Climb, TheQuickestChildEndsItOnceAtTheTopWithEveryFlower) {
  int games = 0;
  for (const int framesPerSecond : {10, 20, 120}) {
    SCOPED_TRACE(framesPerSecond);
    frameSeconds = 1.0f / framesPerSecond;
    Enter();
    for (int id = 0; id < 6; ++id) {
      // Taps in the very moment the lock is free, the fastest play the game allows.
      ASSERT_TRUE(RunUntil([] { return !*TapComponent::blocked; }));
      Tap(Platform(id));
    }
    Run(0.5f);
    // The log adds up over the three games, so it must still show the earlier ones only: the last
    // tap ends nothing until he has landed.
    EXPECT_EQ(TimesLogged("EndGameLevel"), games) << "he is still in the air";
    Run(1.5f);
    EXPECT_EQ(TimesLogged("EndGameLevel"), ++games);
    EXPECT_FLOAT_EQ(Slid(), 2400);
    for (const PrincePickUp* pickUp : FindAllInScene<PrincePickUp>()) {
      for (const Image* image : pickUp->object().FindAllInChildren<Image>()) {
        EXPECT_EQ(image->color.a, 0) << image->object().Path();
      }
    }
  }
}

TEST_F(Climb, OnlyHisFirstJumpTakesOffHisShadowAndTheEndHidesTheLowestThreePlatforms) {
  Enter();
  const auto shadow = [] { return Named("Character").Get<UiSkeleton>().State().Current(1); };
  FollowHint();
  ASSERT_TRUE(shadow());
  EXPECT_EQ(shadow()->Name(), "shadow-");
  const float since = shadow()->time;
  FollowHint();
  // The same entry simply plays on. Had the second jump started it again, its time would have
  // dropped back towards 0.
  EXPECT_GT(shadow()->time, since) << "not again";
  for (int id = 2; id < 6; ++id) FollowHint();
  ASSERT_TRUE(RunUntil([] { return Playing(Named("Character")) == "dragon_fly"; }));
  // Platforms 0 to 2 can no longer be found, while 3 to 5 still can.
  for (int id = 0; id < 6; ++id)
    EXPECT_EQ(FindObject("Platform" + std::to_string(id)) != nullptr, id > 2) << id;
}

TEST_F(Climb, TheDragonBringsHimDownAndThePrincessGetsHerFlowers) {
  Enter();
  for (int id = 0; id < 6; ++id) FollowHint();
  ASSERT_TRUE(RunUntil([] { return Playing(Named("Character")) == "dragon_fly"; }));
  EXPECT_TRUE(Named("Dragon").ActiveInHierarchy());
  EXPECT_NEAR(Place(Named("Character")).x, Place(Named("Dragon")).x, 0.3f) << "he rides it";
  ASSERT_TRUE(RunUntil([this] { return sceneChanges == 1; }, 20));
  // The scenery has come down from 2400 to almost where it began, though not quite to 0.
  EXPECT_FLOAT_EQ(Slid(), 18);
  EXPECT_NEAR(Place(Named("Character")).y, Place(Named("HappyPrincess")).y, 0.6f);  // She hops.
  EXPECT_EQ(Named("HappyPrincess").Get<UiSkeleton>().color, kWhite);
  EXPECT_EQ(FindObject("Princess"), nullptr);
}

}  // namespace
