#include "activity_test.h"
#include "game/activities/dance/bubbles.h"

namespace {

class DressUp : public ActivityTest {
 protected:
  DressUp() { EnterActivity("pirate", {"character", "closet"}); }
  static float Alpha(std::string_view slot) {
    return Named("character").Get<UiSkeleton>().GetSkeleton().FindSlot(slot)->Alpha();
  }
};

TEST_F(DressUp, AHeldGarmentBlinksOnTheCharacterAndAWornOneReplacesTheOld) {
  Run(2);
  EXPECT_EQ(Alpha("new-body-up-coat"), 0);
  Press(Place(Named("body-up")));
  Run(0.4f);
  EXPECT_GT(Alpha("new-body-up-coat"), 0.5);
  Release(Place(Named("body-up")));
  Run(1);
  EXPECT_EQ(Alpha("new-body-up-coat"), 0);

  FollowHint();
  EXPECT_EQ(Alpha("new-body-up-coat"), 1);
  EXPECT_EQ(Alpha("old-body-up-sleeve-left"), 0);
  EXPECT_EQ(Alpha("old-body-down-shorts"), 1);
}

TEST_F(DressUp, TheCheersGrowAndTheSixthGarmentEndsIt) {
  for (const char* cheer : {"right1", "right1", "fun1", "right1", "right1", "fun2"}) {
    FollowHint();
    EXPECT_EQ(Playing(Named("character")), cheer);
  }
  EXPECT_EQ(sceneChanges, 0);
  Run(2);
  EXPECT_EQ(sceneChanges, 1);
}

TEST_F(DressUp, TwoGarmentsThatLandInSuccessiveSlowFramesEmptyTheClosetOnce) {
  frameSeconds = 0.1f;
  FollowHint();
  for (const auto& [garment, target] : std::list(*HintTarget::targetsTuple)) {
    input.Push({InputEvent::Kind::Press, WorldToScreen(Place(*garment))});
    MoveTo(Place(*target));
  }
  Run(4);
  EXPECT_EQ(sceneChanges, 0);
  EXPECT_EQ(HintTarget::targetsTuple->size(), 3);
}

TEST_F(DressUp, OneThatIsLeftDuringTheLastCheerAsksForNoSceneChange) {
  for (int garment = 0; garment < 6; ++garment) FollowHint();
  EnterScene("- {name: Elsewhere}");
  Run(3);
  EXPECT_EQ(sceneChanges, 0);
}

using Dance = ActivityTest;

TEST_F(Dance, APoppedBubbleSetsTheMoveOnceAndBubblesDoNotPileUp) {
  EnterActivity("pirate", {"dance"});
  Run(4);
  const Ref<Object> bubble = Named("Bubbles").Child(0);
  std::vector<std::string> moves;
  DanceBubbleController::actionSetAnim +=
      {&The<DanceBubbleGenerator>(), [&](const std::string& move) { moves.push_back(move); }};
  Tap(bubble->Child("Skin"));
  Tap(bubble->Child("Skin"));
  EXPECT_THAT(moves, testing::ElementsAre(Playing(Named("Dancer"))));
  Run(1.2f);
  EXPECT_FALSE(bubble);

  std::set<std::string> danced;
  for (int second = 0; second < 40; ++second) {
    Run(1);
    danced.insert(Playing(Named("Dancer")));
  }
  EXPECT_GE(danced.size(), 4);
  EXPECT_LE(Named("Bubbles").ChildCount(), 6);
}

}  // namespace
