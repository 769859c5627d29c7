/*
 * Plays the "dwarf" and "explorer" minigames through simulated taps and game time, and judges them
 * by what shows: animations, sprites, positions, sounds and scene changes. Each fixture enters its
 * activity in the constructor. A test then waits for the cloud's hint, taps the hinted object and
 * lets time run before it looks at the result. The hint queue steers both games.
 */
#include "activity_test.h"
#include "game/activities/dwarf/dwarf.h"
#include "game/activities/explorer/explorer.h"

namespace {

class CloudPack : public ActivityTest {
 protected:
  /// Waits until the cloud asks for something.
  Object& Wanted() {
    // Not ASSERT_TRUE: a fatal assertion may only stand in a function that returns void.
    EXPECT_TRUE(RunUntil(HasHint));
    return *Hint().first;
  }
};

class Dwarf : public CloudPack {
 protected:
  Dwarf() { EnterActivity("dwarf", {"minigame"}); }
};

TEST_F(Dwarf, ARockCracksFrameByFrameOnTheBlockAndComesBackAsAGemThatTakesNoTaps) {
  Object& rock = Wanted();
  Run(1);
  const Vec2 home = Place(rock);
  Tap(*HintTarget::targetsTuple->back().first);
  EXPECT_EQ(Playing(Named("Character")), "wrong1");
  Tap(rock);
  EXPECT_EQ(Playing(Named("Character")), "right1");

  Asset<Sprite>& sprite = rock.Get<Image>().sprite;
  for (int frame = 0; frame < 4; ++frame) {
    // `before` is a copy taken anew on each pass, while `sprite` refers to the live image, so each
    // wait ends at the next change of frame and four passes see four changes.
    ASSERT_TRUE(RunUntil([&, before = sprite] { return sprite != before; }, 1));
    EXPECT_NEAR(Place(rock).x, Place(Named("Block")).x, 0.01);
    EXPECT_GT(rock.Child("Chips").Get<Particles>().InTheAir(), 0);
    Tap(rock);  // The wrong tap's shake has freed the lock meanwhile.
  }
  // A copy this time, so that the final comparison notices if the tap changed the picture.
  const Asset<Sprite> gem = sprite;
  EXPECT_NE(&Wanted(), &rock);
  EXPECT_LT(glm::distance(Place(rock), home), 0.01);
  Frames();
  Tap(rock);
  EXPECT_EQ(Playing(Named("Character")), "wait1");
  EXPECT_EQ(sprite, gem);
}

TEST_F(Dwarf, TheLastGemBringsHisBigCheerAndNoCloud) {
  for (int rock = 0; rock < 5; ++rock) FollowHint();
  EXPECT_TRUE(RunUntil([] { return Playing(Named("Character")) == "fun2"; }, 3));
  EXPECT_TRUE(RunUntil([&] { return sceneChanges == 1; }));
  EXPECT_EQ(Named("CloudBody").scale.x, 0);
}

class Explorer : public CloudPack {
 protected:
  Explorer() { EnterActivity("explorer", {"minigame"}); }
};

TEST_F(Explorer, EachSleeperWakesForGoodAndTheDoorKeepsAllTheirAnswers) {
  for (int found = 0; found < 5; ++found) {
    Object& sleeper = Wanted();
    const Asset<Sprite>& icon = sleeper.Get<ExplorerTapAction>().GetCloudIcon();
    EXPECT_EQ(Named("Wish").Get<Image>().sprite, icon);
    EXPECT_EQ(Vec2(Named("Wish").sizeDelta), icon->Size());
    EXPECT_EQ(Playing(Named("Door"), 5), "");
    Tap(sleeper);  // While the cloud still pops in.
    Run(1);
    // The tap came during the pop-in, so a pop-in that ran on would leave the cloud visible here.
    EXPECT_EQ(Named("Cloud").scale.x, 0);
    EXPECT_TRUE(RunUntil([&] { return Playing(sleeper) == "awake"; }, 2));
    EXPECT_FALSE(sleeper.Find<TapComponent>());
  }
  // Five sleepers fill five tracks: `light1` to `light4` on tracks 1 to 4 and `open` on track 5.
  // An answer played on a track already in use would replace an earlier one.
  for (int track = 1; track <= 4; ++track) {
    EXPECT_EQ(Playing(Named("Door"), track), "light" + std::to_string(track));
  }
  EXPECT_EQ(Playing(Named("Door"), 5), "open");
}

TEST_F(Explorer, TheDoorSoundsOnlyInTheThirdStepAndOnlyOnce) {
  Wanted();
  // Called too early, this must stay silent, and it must not use up the one time the door may
  // sound.
  The<ExplorerDoorSound>().PlayDoorOpenSound();
  Run(0.3f);
  EXPECT_EQ(Sounding().count("door"), 0);

  for (int found = 0; found < 5; ++found) FollowHint();
  ASSERT_TRUE(RunUntil([] { return The<MiniGameLogic>().CurrentElementIndex() == 3; }));
  EXPECT_EQ(Sounding().count("door"), 0);
  Run(0.2f);
  EXPECT_EQ(Sounding().count("door"), 1);
  The<ExplorerDoorSound>().PlayDoorOpenSound();
  Run(0.3f);
  EXPECT_EQ(Sounding().count("door"), 1);
}

}  // namespace
