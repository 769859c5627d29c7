/*
 * Plays the "princess" and "superhero" games, in which a hint names the thing wanted and a tap on
 * it sets off a deed by the character. Tests reach a certain deed with `PlayUpTo`, which follows
 * the hints, and then look at animations, skeleton slots, sounds and the object tree. Counted log
 * lines show that something happened exactly once. `EndGameFreeze` marks the end of the level,
 * after which taps on heroes and things are answered differently.
 */
#include "activity_test.h"
#include "engine/ui/button.h"
#include "game/minigame/end_game_freeze.h"
#include "game/minigame/tap.h"

namespace {

class CloudGame : public ActivityTest {
 protected:
  void Begin(const std::string& pack) {
    EnterActivity(pack, {"minigame"});
    ASSERT_TRUE(RunUntil(HasHint));
  }
  static std::string Wanted() { return Hint().first->name; }
  void PlayUpTo(const std::string& thing) {
    // The thing must still lie ahead in the game, since nothing else ends this loop.
    while (Wanted() != thing) {
      FollowHint();
      // Time for the deed to finish and the next hint to come.
      Run(3);
    }
  }
  /// On the figure's body: its position is the ground between its feet.
  void Poke(std::string_view figure) {
    const Vec2 place = Place(Named(figure)) + Vec2(0, 1);
    Press(place);
    Release(place);
  }
};

class Princess : public CloudGame {
 protected:
  Princess() { Begin("princess"); }
  static std::string Shown(std::string_view slot) {
    return Named("Character").Get<UiSkeleton>().GetSkeleton().FindSlot(slot)->Attachment();
  }
};

TEST_F(Princess, WashingRunsTheWaterAndTakesTheSmudgesOffForGood) {
  PlayUpTo("basin");
  EXPECT_EQ(Shown("smudges"), "smudges");
  EXPECT_EQ(Playing(Named("basin")), "idle");
  FollowHint();
  EXPECT_EQ(Playing(Named("basin")), "run");
  Run(3);
  EXPECT_EQ(Shown("smudges"), "");
  // Both lines may appear once only, although several other deeds can have been played before the
  // washing.
  EXPECT_EQ(TimesLogged("SetAnimationWithTrack wash"), 1);
  EXPECT_EQ(TimesLogged("trackEntry wash"), 1);
}

TEST_F(Princess, TicklingHerNeverHoldsTheGameUpAndEveryThingComesBack) {
  for (int thing = 0; thing < 5; ++thing) {
    Poke("Character");
    ASSERT_THAT(Playing(Named("Character")), testing::StartsWith("tap"));
    // This tap comes in the middle of her tickle reaction and must be accepted all the same. The
    // second poke then falls into the deed and must not start another reaction.
    Tap(Named(Wanted()));
    Poke("Character");
    EXPECT_EQ(Playing(Named("Character")), "idle");
    Run(3.3f);
  }
  for (const char* thing : {"toothbrush", "hairbrush", "perfume", "fan"}) {
    // The thing's own picture has to be fully opaque again after its use.
    EXPECT_EQ(Named(thing).Child(0).Get<Image>().color.a, 1) << thing;
  }
  EXPECT_TRUE(RunUntil([&] { return sceneChanges == 1; }));
}

class Superhero : public CloudGame {
 protected:
  Superhero() { Begin("superhero"); }
};

TEST_F(Superhero, OneWaterLoopPlaysUntilTheChildLeavesOrTheHydrantIsMended) {
  EXPECT_EQ(Sounding().count("water"), 1);
  EnterScene("- {name: Elsewhere}");
  // `Begin` waits for any hint, so one left from the first visit would end its wait too early.
  HintTarget::ClearTargetsQueue();
  Frames();
  EXPECT_EQ(Sounding().count("water"), 0);

  Begin("superhero");
  PlayUpTo("hydrant");
  Run(4);
  // The deeds before the hydrant must not have started a second loop on top of the first.
  EXPECT_EQ(Sounding().count("water"), 1);
  FollowHint();
  Run(1);
  EXPECT_EQ(Sounding().count("water"), 0);
}

TEST_F(Superhero, ADeedCountsOnceWhetherItCompletesOrIsCutShort) {
  for (const bool cutShort : {true, false, true, false}) {
    // Four deeds make the level, so the count is still 0 before the fourth, whichever way the
    // earlier ones ended.
    EXPECT_EQ(TimesLogged("EndGameLevel"), 0);
    FollowHint();
    // Another animation on track 0 replaces the deed's own, which therefore never plays to its
    // end.
    if (cutShort) Named("Character").Get<UiSkeleton>().Play(0, "idle", true);
    Run(3);
  }
  EXPECT_EQ(TimesLogged("EndGameLevel"), 1);
}

TEST_F(Superhero, TheLidStartsOverTheThirdPieceAndTheLastTwoStillGetInBeforeItCloses) {
  PlayUpTo("litter");
  const Vec2 open = Place(Named("Lid"));
  const auto moved = [&] { return glm::distance(Place(Named("Lid")), open); };
  FollowHint();
  ASSERT_TRUE(RunUntil([] { return Named("Inside").ChildCount() == 2; }));
  // With two pieces inside the lid has not stirred.
  Frames(2);
  EXPECT_EQ(moved(), 0);
  ASSERT_TRUE(RunUntil([] { return Named("Inside").ChildCount() == 3; }));
  Run(0.15f);
  // Still three pieces inside while the lid is already more than 0.5 units from its open place, so
  // the last two arrive during its movement.
  EXPECT_EQ(Named("Inside").ChildCount(), 3);
  EXPECT_GT(moved(), 0.5f);

  ASSERT_TRUE(RunUntil([] { return Named("Inside").ChildCount() == 5; }));
  const float lifted = Place(Named("Lid")).y;
  Run(1.5f);
  // After the fifth piece the lid comes down and ends centred over `Inside`.
  EXPECT_LT(Place(Named("Lid")).y, lifted);
  EXPECT_NEAR(Place(Named("Lid")).x, Place(Named("Inside")).x, 0.01);
}

TEST_F(Superhero, ATroubleTappedAfterTheLevelHasEndedSwitchesItsButtonOffAndStartsNothing) {
  Object& wanted = Named(Wanted());
  Object& other = Named(Hint(1).first->name);
  Tap(other);
  EXPECT_EQ(TimesLogged("HELLOW"), 1);
  // While the level runs, a wrong tap leaves the button switched on.
  EXPECT_TRUE(other.Get<Button>().Enabled());

  The<EndGameFreeze>().SetGameEnded(true);
  Tap(wanted);
  EXPECT_EQ(TimesLogged("YELLOW"), 1);
  EXPECT_FALSE(wanted.Get<Button>().Enabled());
  Run(1);
  // The thing keeps its tap component and stays the wanted one, so the late tap has not counted as
  // a deed.
  EXPECT_TRUE(wanted.Find<TapComponent>());
  EXPECT_EQ(Playing(Named("Character")), "idle");
  EXPECT_EQ(Wanted(), wanted.name);
}

TEST_F(Superhero, TheCatPlaysOnlyOnceItIsDown) {
  // Calls the button's handler directly, without the pointer. The cat must go on trembling as long
  // as it has not been brought down.
  Named("Cat").Get<Button>().onPress();
  EXPECT_EQ(Playing(Named("Cat")), "tremble");
  PlayUpTo("cat");
  FollowHint();
  Run(2.5f);
  Poke("Cat");
  EXPECT_EQ(Playing(Named("Cat")), "pounce");
  Run(1);
  EXPECT_EQ(Playing(Named("Cat")), "content");
}

TEST_F(Superhero, TheHeroesAnswerTapsUntilTheLevelEnds) {
  Poke("Character");
  Poke("Girl");
  EXPECT_EQ(Playing(Named("Character")), "tap1");
  EXPECT_EQ(Playing(Named("Girl")), "tap4");
  for (int deed = 0; deed < 4; ++deed) FollowHint();
  ASSERT_TRUE(RunUntil([] { return The<EndGameFreeze>().GameEnded(); }));

  // The boy is poked twice, so that his second press shows that a button already off logs nothing
  // more. None of the pokes may interrupt the dances.
  for (const char* hero : {"Character", "Character", "Girl"}) Poke(hero);
  EXPECT_EQ(Playing(Named("Character")), "dance-own");
  EXPECT_EQ(Playing(Named("Girl")), "dance-clap");
  // The boy's button went off at its first press; the girl's was off already.
  EXPECT_EQ(TimesLogged("YELLOW"), 1);
}

}  // namespace
