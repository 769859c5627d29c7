/*
 * Plays the fairy's minigame, in which spells break four mushrooms and three flowers between them
 * react, and then her dress-up. A mushroom breaks at its second hit, and a flower rises once the
 * mushrooms on both sides are gone. `TapComponent::blocked` is held while a spell is at work, so
 * `Hit` returns only when it is free again and hits can follow one another directly.
 */
#include "game/activities/fairy/fairy.h"

#include "activity_test.h"
#include "game/activities/dress_up/closet.h"

namespace {

class Glade : public ActivityTest {
 protected:
  void Enter() {
    EnterActivity("fairy", {"minigame"});
    ASSERT_TRUE(RunUntil([] { return FindInScene<FairyMiniGame>() != nullptr; }));
  }
  static Object& Mushroom(int index) { return Named("Mushroom" + std::to_string(index)); }
  void TapMushroom(int index) { Tap(Mushroom(index).Child("Aim")); }
  /// The fairy is tapped all the while, also as the spell begins, which must not cut it short.
  void Hit(int index) {
    Tap(Named("Dust"));
    ASSERT_EQ(Playing(Named("Character")), "twirl");
    TapMushroom(index);
    ASSERT_TRUE(*TapComponent::blocked);
    // The limit of 200 taps turns a lock that is never freed into a failed assertion instead of an
    // endless loop.
    for (int i = 0; i < 200 && *TapComponent::blocked; ++i) Tap(Named("Dust"));
    ASSERT_FALSE(*TapComponent::blocked);
  }
  static std::vector<std::string> Flowers() {
    return {Playing(Named("Flower0")), Playing(Named("Flower1")), Playing(Named("Flower2"))};
  }
};

TEST_F(Glade, TheSpellFliesToTheMushroomBeforeItIsHit) {
  Enter();
  TapMushroom(3);
  ASSERT_TRUE(RunUntil([] { return FindObject("Spell3") != nullptr; }));
  const Object& spell = Named("Spell3");
  const auto wayToGo = [&] { return glm::distance(Place(spell), Place(Mushroom(3).Child("Aim"))); };
  EXPECT_GT(wayToGo(), 5);
  // The mushroom stays idle while the spell is still more than 5 units off. It may wobble only on
  // the spell's arrival, which the distance below 1 confirms.
  EXPECT_EQ(Playing(Mushroom(3).Child("Look")), "idle");
  ASSERT_TRUE(RunUntil([&] { return Playing(Mushroom(3).Child("Look")) == "wobble"; }));
  Frames(3);
  EXPECT_LT(wayToGo(), 1);
  EXPECT_FALSE(spell.ActiveSelf());
}

TEST_F(Glade, ABrokenMushroomIsRefusedAndLeavesTheLockFree) {
  Enter();
  Hit(0);
  Hit(0);
  EXPECT_EQ(Playing(Mushroom(0).Child("Look")), "vanish");
  Run(2);
  // Sounds and position are noted before the refused tap, so that any reaction to it shows as a
  // difference.
  const auto heard = Sounding();
  const Vec3 place = Mushroom(0).anchoredPosition;
  TapMushroom(0);
  EXPECT_FALSE(*TapComponent::blocked);
  Frames(5);
  EXPECT_EQ(Sounding(), heard);
  EXPECT_EQ(Mushroom(0).anchoredPosition, place);
  EXPECT_EQ(Mushroom(0).rotation, 0);
  EXPECT_EQ(Playing(Named("Character"), 1), "wand-at-rest");
  EXPECT_TRUE(HintTarget::targetsTuple->front().first->IsWithin(Mushroom(1)));
}

TEST_F(Glade, AFlowerRisesOnceWhenBothItsNeighboursAreGone) {
  Enter();
  // Flower1 stands between mushrooms 1 and 2. The last of these four hits breaks mushroom 1 when
  // mushroom 2 is already gone, which sets the flower off.
  for (const int index : {2, 1, 2, 1}) Hit(index);
  const auto wilting = Named("Flower1").Get<UiSkeleton>().State().Current(0);
  const float before = wilting->time;
  Run(0.5f);
  // The flower rises by playing its wilting backwards: half a second of play takes half a second
  // off the entry's time.
  EXPECT_NEAR(wilting->time, before - 0.5f, 0.05f);
  // Mushroom 0 has now had one hit of two and mushroom 3 none, so Flower0 and Flower2 still droop.
  // Flower1 must not start again on this hit.
  Hit(0);
  EXPECT_THAT(Flowers(), testing::ElementsAre("droop", "idle", "droop"));
}

TEST_F(Glade, AnyOrderOfTapsEndsItWithTheLastHit) {
  frameSeconds = 0.1f;
  int games = 0;
  // Each order names every mushroom twice: one after the other, in two full rounds, and mixed.
  for (const std::string order : {"33221100", "01230123", "13022031"}) {
    SCOPED_TRACE(order);
    Enter();
    for (const char index : order) {
      // The log and `sceneChanges` add up over all three games. In the second game the count stays
      // at 1 before each of the eight hits and becomes 2 after the last.
      EXPECT_EQ(TimesLogged("EndGameLevel"), games);
      Hit(index - '0');
    }
    EXPECT_EQ(TimesLogged("EndGameLevel"), ++games);
    ASSERT_TRUE(RunUntil([&] { return sceneChanges == games; }));
    EXPECT_THAT(Flowers(), testing::Each("dance"));
  }
}

using FairyDressUp = ActivityTest;

TEST_F(FairyDressUp, EveryTapGetsHerOneTapAndEveryGarmentACheer) {
  EnterActivity("fairy", {"character", "closet"});
  Object& fairy = Named("character");
  auto& controller = The<FairyAnimationControllerDressUp>();
  for (int tap = 0; tap < 5; ++tap) {
    controller.TapAnimation();
    const auto entry = fairy.Get<UiSkeleton>().State().Current(0);
    controller.TapAnimation();  // Ignored while the first plays.
    EXPECT_EQ(fairy.Get<UiSkeleton>().State().Current(0), entry);
    EXPECT_EQ(Playing(fairy), "tap1");
    EXPECT_EQ(fairy.Get<AudioSource>().clip->name, "tap1");
    Run(2.5f);
    EXPECT_EQ(Playing(fairy), "idle");
  }
  // The third garment is the last one, so it earns the bigger cheer.
  for (const char* cheer : {"right1", "right1", "fun1"}) {
    FollowHint();
    EXPECT_EQ(Playing(fairy), cheer);
  }
}

}  // namespace
