#include "game/activities/fairy/fairy.h"

#include "activity_test.h"

namespace {

class Glade : public ActivityTest {
 protected:
  void Enter() {
    EnterActivity("fairy", {"minigame"});
    ASSERT_TRUE(RunUntil([] { return FindInScene<FairyMiniGame>() != nullptr; }));
  }
  static Object& Mushroom(int index) { return Named("Mushroom" + std::to_string(index)); }
  void TapMushroom(int index) { Tap(Mushroom(index).Child("Aim")); }
  /// The fairy is tapped all the while, which must not cut her spell short.
  void Hit(int index) {
    TapMushroom(index);
    ASSERT_TRUE(*TapComponent::blocked);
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
  TapMushroom(0);
  EXPECT_FALSE(*TapComponent::blocked);
  EXPECT_EQ(Playing(Named("Character"), 1), "wand-at-rest");
  EXPECT_TRUE(HintTarget::targetsTuple->front().first->IsWithin(Mushroom(1)));
}

TEST_F(Glade, AFlowerRisesOnceWhenBothItsNeighboursAreGone) {
  Enter();
  for (const int index : {2, 1, 2, 1}) Hit(index);
  const auto wilting = Named("Flower1").Get<UiSkeleton>().State().Current(0);
  const float before = wilting->time;
  Run(0.5f);
  EXPECT_NEAR(wilting->time, before - 0.5f, 0.05f);
  Hit(0);
  EXPECT_THAT(Flowers(), testing::ElementsAre("droop", "idle", "droop"));
}

TEST_F(Glade, AnyOrderOfTapsEndsItWithTheLastHit) {
  frameSeconds = 0.1f;
  int games = 0;
  for (const std::string order : {"33221100", "01230123", "13022031"}) {
    SCOPED_TRACE(order);
    Enter();
    for (const char index : order) {
      EXPECT_EQ(TimesLogged("EndGameLevel"), games);
      Hit(index - '0');
    }
    EXPECT_EQ(TimesLogged("EndGameLevel"), ++games);
    ASSERT_TRUE(RunUntil([&] { return sceneChanges == games; }));
    EXPECT_THAT(Flowers(), testing::Each("dance"));
  }
}

}  // namespace
