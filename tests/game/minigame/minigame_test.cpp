/*
 * Tests the runner that plays a game's steps in order, the pirate's treasure game, and the way a
 * character reacts to taps. Step tests build a small scene from a list of step names, while the
 * treasure tests enter the real activity and ask the hint which treasure is wished for. The taps
 * of a game share one lock, so most treasure tests are about who holds it and when it is let go.
 * The order and the gaps between taps are therefore part of what is tested.
 */
#include "activity_test.h"
#include "game/activities/pirate/pirate.h"
#include "game/minigame/steps.h"

namespace {

class MiniGame : public ActivityTest {
 protected:
  // Takes the step names as the inside of a list, for example "Pause, AtOnce, Loop". The steps
  // stand under an inactive parent, apart from Slide, which moves the figure.
  void EnterSteps(const std::string& order) {
    EnterScene(R"yaml(
- {name: Runner, components: {MiniGameLogic: {elements: [)yaml" +
               order + R"yaml(]}}}
- {name: Figure, components: {UiSkeleton: {skeleton: packs/pirate/skeleton}}}
- name: Slide
  components:
    AnimationElement: {parts: [{target: Figure, actPos: true, position: {vector3: [1, 2]}}], delayTime: 400}
    PositionChanger: {xPosition: 9}
- name: Steps
  active: false
  children:
  - {name: Pause, components: {DelayElement: {delayTime: 1000}}}
  - {name: AtOnce, components: {SkeletalAnimationElement: {uiSkeleton: Figure, animation: tap1}}}
  - name: Loop
    components:
      SkeletalAnimationElement: {uiSkeleton: Figure, animation: walk, loop: true, useCompleteTrack: true})yaml");
  }
  void EnterTreasureGame() {
    EnterActivity("pirate", {"minigame"});
    ASSERT_TRUE(RunUntil([] { return FindInScene<PirateMiniGame>(); }));
  }
  // Counts from the current wish: 0 is the treasure that is asked for now, 1 the one after it,
  // which makes a wrong tap.
  static Object& Wanted(int ahead = 0) { return *Hint(ahead).first; }
};

TEST_F(MiniGame, StepsRunInOrderAndTheLastAsksOnceForTheNextScene) {
  EnterSteps("Pause, AtOnce, Loop");
  Run(0.6f);
  // The index is one past the step that is running: 1 during the pause. At 1.6 s it is 3, because
  // AtOnce did not hold up the order and Loop has begun.
  EXPECT_EQ(The<MiniGameLogic>().CurrentElementIndex(), 1);
  Run(1);
  EXPECT_EQ(The<MiniGameLogic>().CurrentElementIndex(), 3);
  // The last step is still running, so nothing may be asked for yet. The count of exactly 1 later
  // also rules out a second request.
  EXPECT_EQ(sceneChanges, 0);
  Run(6);
  EXPECT_EQ(sceneChanges, 1);
}

TEST_F(MiniGame, OneThatIsLeftDuringItsLastStepAsksForNoSceneChange) {
  EnterSteps("Pause");
  Run(1);
  // Leaves while the runner is still in the test's scene; the 2 s after it give a leftover step
  // time to end and show itself.
  EnterScene("- {name: Elsewhere}");
  Run(2);
  EXPECT_EQ(sceneChanges, 0);
}

TEST_F(MiniGame, OnlyAScreenWiderThan2600ChangesWhereASlideEnds) {
  // At exactly 2600 the slide ends at its own x of 1. One pixel more and the PositionChanger's 9
  // replaces it, while y stays 2.
  for (const auto& [width, x] : {std::pair(2600, 1), std::pair(2601, 9)}) {
    screen.size.x = static_cast<float>(width);
    EnterSteps("Slide");
    Run(1);
    EXPECT_EQ(Named("Figure").anchoredPosition, Vec3(x, 2, 0));
  }
}

TEST_F(MiniGame, AWrongTapLeavesTheLockFreeAndARightOneHoldsItUntilTheNextWish) {
  EnterTreasureGame();
  Object& first = Wanted();
  Object& second = Wanted(1);
  Run(1);
  EXPECT_EQ(Named("Wish").Get<Image>().sprite, first.Child("Look").Get<Image>().sprite);
  Tap(second);
  EXPECT_EQ(Playing(Named("Character")), "wrong1");
  // Follows the wrong tap without a wait, so it is taken only if that tap left the lock free.
  Tap(first);
  // Either cheer may be played, so the one that started is kept and compared after the next tap.
  const std::string cheer = Playing(Named("Character"));
  EXPECT_THAT(cheer, testing::AnyOf("right1", "fun2"));
  // The lock is held now, so this tap on the wrong treasure must not start wrong1.
  Tap(second);
  EXPECT_EQ(Playing(Named("Character")), cheer);
  Run(1.5f);
  EXPECT_EQ(first.Parent()->name, first.name + "-place");
  EXPECT_EQ(first.anchoredPosition, Vec3(0));
  EXPECT_NEAR(first.scale.x, 0.7f, 1e-3);
  EXPECT_EQ(Named("Wish").Get<Image>().sprite, second.Child("Look").Get<Image>().sprite);
}

TEST_F(MiniGame, AWrongTapIsHeardAndARightOneIsNot) {
  EnterTreasureGame();
  Object& first = Wanted();
  Object& second = Wanted(1);
  Run(1);
  Tap(second);
  EXPECT_EQ(Sounding().count("wrong"), 1);
  // Lets the sound of the wrong tap run out, or it would still be counted after the right one.
  Run(1);
  Tap(first);
  EXPECT_EQ(Sounding().count("wrong"), 0);
}

TEST_F(MiniGame, TheEndOfAWrongTapsShakeDoesNotFreeTheLockOfTheRightTapAfterIt) {
  EnterTreasureGame();
  Object& first = Wanted();
  Object& second = Wanted(1);
  Tap(second);
  Run(0.4f);
  Tap(first);
  Run(0.4f);  // The shake is over, and the treasure still flies.
  // Comes 0.8 s after the first tap. If the end of the shake had released the lock, this tap would
  // play wrong1.
  Tap(second);
  EXPECT_NE(Playing(Named("Character")), "wrong1");
}

TEST_F(MiniGame, ACloudThatIsAnsweredWhileItPopsInStillGoes) {
  EnterTreasureGame();
  // Tapped without waiting, while the cloud is still growing; its way out must win over its way
  // in.
  Tap(Wanted());
  Run(0.8f);
  EXPECT_EQ(Named("CloudBody").scale.x, 0);
}

TEST_F(MiniGame, AHandlerThatFailsDoesNotKeepTheLock) {
  EnterTreasureGame();
  // The found treasure has nowhere to go now, so the handler of the right tap fails. One error is
  // expected, and the lock must be free afterwards.
  Destroy(Named(Wanted().name + "-place"));
  Frames();
  Tap(Wanted());
  EXPECT_EQ(TakeErrors().size(), 1);
  EXPECT_FALSE(*TapComponent::blocked);
}

TEST_F(MiniGame, EveryFoundTreasureRestsInTheChestAndTheLastOneEndsTheGameWithFun) {
  EnterTreasureGame();
  Object& pirate = Named("Character");
  std::vector<Ref<Object>> treasures;
  // Collected before the first tap, since the list of targets shrinks as treasures are found and
  // is empty at the end.
  for (int ahead = 0; ahead < 6; ++ahead) treasures.push_back(Wanted(ahead));
  for (const Ref<Object>& treasure : treasures) {
    ASSERT_TRUE(RunUntil(HasHint));
    EXPECT_EQ(Playing(pirate), "wait1");  // A new wish.
    Run(0.5f);
    Tap(*treasure);
    Run(0.5f);
  }
  Run(0.5f);
  EXPECT_EQ(Playing(pirate), "fun1");
  EXPECT_TRUE(HintTarget::targetsTuple->empty());
  for (const Ref<Object>& treasure : treasures) {
    EXPECT_EQ(treasure->Parent()->name, treasure->name + "-place");
    EXPECT_NEAR(treasure->scale.x, 0.7f, 1e-3);
    EXPECT_EQ(Named(treasure->name + "-heap").Get<Image>().color.a, 0);
    // Without its trigger a treasure in the chest can no longer be tapped.
    EXPECT_EQ(treasure->Find<EventTrigger>(), nullptr);
  }
}

TEST_F(MiniGame, AReactionCutsATapShortAndOnlyItsOwnEndLeadsBackToIdle) {
  AddFile("packs/pirate/test.yaml",
          "extends: shared/pack/figure\ncomponents:\n"
          "  PirateCharacterAnimationController: {uiSkeleton: .}");
  EnterActivity("pirate", {"test"});
  Object& figure = Named("Character");
  auto& pirate = The<PirateCharacterAnimationController>();
  pirate.TapAnimation();
  Run(0.5f);
  // Cuts into the tap at 0.5 s. At 1.5 s the reaction still plays, so the end of the tap it cut
  // did not send the character to idle.
  StandartTapHandler::ActionOnBadInteraction();
  EXPECT_EQ(Playing(figure), "wrong1");
  Run(1);  // The tap would have ended by now.
  EXPECT_EQ(Playing(figure), "wrong1");
  pirate.TapAnimation();  // Taken, since the cut tap has ended.
  EXPECT_EQ(Playing(figure), "tap2");
  Run(2);
  EXPECT_EQ(Playing(figure), "idle");
}

TEST_F(MiniGame, ACharacterCyclesThroughItsTapsAndWaitsWhenLeftAlone) {
  // The digits are the tap animations in the order expected. The fifth one shows that the cycle
  // begins again, and SuperHero swaps the second and the third.
  const std::pair<std::string, std::string> cases[] = {{"Others", "12341"}, {"SuperHero", "13241"}};
  for (const auto& [kind, order] : cases) {
    AddFile("packs/pirate/test.yaml",
            "extends: shared/pack/figure\ncomponents:\n"
            "  CharacterAnimationControllerParent: {uiSkeleton: ., character: " +
                kind + "}");
    EnterActivity("pirate", {"test"});
    Object& figure = Named("Character");
    for (const char number : order) {
      The<CharacterAnimationControllerParent>().TapAnimation();
      The<CharacterAnimationControllerParent>().TapAnimation();  // Ignored, and not counted.
      EXPECT_EQ(Playing(figure), std::string("tap") + number);
      // The sound that goes with an animation bears the same name.
      EXPECT_EQ(figure.Get<AudioSource>().clip->name, Playing(figure));
      Run(3);
      EXPECT_EQ(Playing(figure), "idle");
    }
    Run(11.1f);
    EXPECT_EQ(Playing(figure), "wait1");
  }
}

}  // namespace
