/*
 * Plays the pirate pack's dress-up and dance by touch, and checks the character's slots and
 * animations, the hints, the sounds and the requests for another scene. The dress-up tests work
 * through the closet, for the most part by following the hint, until the last garment ends the
 * activity. The dance tests watch the bubbles and read the dancer's tracks, where the move, the
 * smile and the blinking run side by side. DanceVisits sets up real scene changes instead, because
 * it counts visits between the dance and the menu.
 */
#include "activity_test.h"
#include "engine/services/preferences.h"
#include "engine/services/services.h"
#include "game/activities/dance/bubbles.h"
#include "game/core/rate_us.h"
#include "game/flow/pack_buttons.h"

namespace {

class DressUp : public ActivityTest {
 protected:
  DressUp() { EnterActivity("pirate", {"character", "closet"}); }
  // The slot must be one that the character has, since the result of FindSlot is used without a
  // check.
  static float Alpha(std::string_view slot) {
    return Named("character").Get<UiSkeleton>().GetSkeleton().FindSlot(slot)->Alpha();
  }
};

TEST_F(DressUp, AHeldGarmentBlinksOnTheCharacterAndAWornOneReplacesTheOld) {
  Run(2);
  EXPECT_EQ(Alpha("new-body-up-coat"), 0);
  Press(Place(Named("body-up")));
  // The held garment blinks, so its alpha depends on the moment; after 0.4 second it is more than
  // half visible.
  Run(0.4f);
  EXPECT_GT(Alpha("new-body-up-coat"), 0.5);
  Release(Place(Named("body-up")));
  Run(1);
  EXPECT_EQ(Alpha("new-body-up-coat"), 0);

  FollowHint();
  EXPECT_EQ(Alpha("new-body-up-coat"), 1);
  // The coat takes away the old sleeve of the same body part. The shorts belong to body-down and
  // stay.
  EXPECT_EQ(Alpha("old-body-up-sleeve-left"), 0);
  EXPECT_EQ(Alpha("old-body-down-shorts"), 1);
}

TEST_F(DressUp, OffersItsGarmentsInOrderTopToBottomAndTheHandWaitsWhileOneIsHeld) {
  // A place without a garment gives an empty string, so a gap shows up in its own position.
  const auto offered = [] {
    std::vector<std::string> names;
    for (const char* place : {"Top", "Middle", "Bottom"}) {
      names.push_back(Named(place).ChildCount() ? Named(place).Child(0).name : "");
    }
    return names;
  };
  Run(2);
  EXPECT_THAT(offered(), testing::ElementsAre("body-up", "body-down", "legs"));
  EXPECT_EQ(Hint().first->name, "body-up");
  // legs is not the garment that the hint is about: holding another one keeps the hand away too.
  Press(Place(Named("legs")));
  EXPECT_FALSE(RunUntil([] { return Named("Hand").Get<Image>().color.a > 0; }, 5));
  Release(Place(Named("legs")));
  EXPECT_TRUE(RunUntil([] { return Named("Hand").Get<Image>().color.a > 0; }, 5));
  // Taking all three empties the closet, which then offers the second three.
  for (int garment = 0; garment < 3; ++garment) FollowHint();
  Run(2);
  EXPECT_THAT(offered(), testing::ElementsAre("head", "accessory", "additional"));
}

TEST_F(DressUp, TheCheersGrowAndTheSixthGarmentEndsIt) {
  // The third garment of each set earns a fun cheer and the two before it right1. No scene change
  // may be asked for yet when the last cheer begins.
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
  // Goes over a copy, because a garment that lands leaves the list while the loop is still
  // running.
  for (const auto& [garment, target] : std::list(*HintTarget::targetsTuple)) {
    input.Push({InputEvent::Kind::Press, WorldToScreen(Place(*garment))});
    MoveTo(Place(*target));
  }
  Run(4);
  // The loop had two garments of the first three left. If their landings emptied the closet twice,
  // the second three would not be waiting here untouched.
  EXPECT_EQ(sceneChanges, 0);
  EXPECT_EQ(HintTarget::targetsTuple->size(), 3);
}

TEST_F(DressUp, OneThatIsLeftDuringTheLastCheerAsksForNoSceneChange) {
  for (int garment = 0; garment < 6; ++garment) FollowHint();
  // Leaves the scene while the last cheer is still playing; the change it would have asked for has
  // to go with it.
  EnterScene("- {name: Elsewhere}");
  Run(3);
  EXPECT_EQ(sceneChanges, 0);
}

TEST_F(DressUp, TheLastCheerHoldsAboutTwoSecondsBeforeTheNextActivity) {
  for (int garment = 0; garment < 5; ++garment) FollowHint();
  ASSERT_TRUE(RunUntil(HasHint));
  Run(1);
  const auto [garment, target] = Hint();
  Drag(Place(*garment), Place(*target));
  // The time is measured from the landing, not from the release of the finger.
  ASSERT_TRUE(RunUntil([] { return HintTarget::targetsTuple->empty(); })) << "it has landed";
  Run(2.08f);
  EXPECT_EQ(sceneChanges, 0);
  // Together with the step before, this makes 2.22 seconds, so the change has to come between 2.08
  // and 2.22 seconds after the landing.
  Run(0.14f);
  EXPECT_EQ(sceneChanges, 1);
}

using Dance = ActivityTest;

TEST_F(Dance, BubblesTakeTheFourLanesInTurnWhateverTheirKind) {
  EnterActivity("pirate", {"dance"});
  // Where each lane begins, as the pack's dance places them.
  constexpr float kLaneStarts[] = {-640, 640, -390, 390};
  std::vector<std::pair<Ref<Object>, int>> seen;  // Each bubble, and the frames it has lived.
  std::vector<int> lanes;
  std::set<std::string> kinds;
  while (lanes.size() < 9) {
    ASSERT_LT(clock.Seconds(), 30) << "too few bubbles";
    Frames();
    for (Object* bubble : Named("Bubbles").Children()) {
      // A bubble is entered once. Its Ref becomes empty when the bubble is destroyed, so the loop
      // below can still pass over bubbles that are gone.
      if (std::ranges::none_of(seen, [&](const auto& each) { return each.first.Get() == bubble; }))
        seen.emplace_back(*bubble, 0);
    }
    for (auto& [bubble, frames] : seen) {
      // Reads each lane once, at the bubble's third count, when it is placed but still close to
      // its start. Bubbles that are gone by then are left out.
      if (++frames != 3 || !bubble) continue;
      kinds.insert(bubble->name);
      const float x = bubble->anchoredPosition.x;
      // The bubble may have drifted a little, so the nearest start decides: one at x = -600 would
      // belong to lane 0, which starts at -640.
      const auto nearest = std::ranges::min_element(
          kLaneStarts, {}, [x](float start) { return std::abs(start - x); });
      lanes.push_back(int(nearest - std::begin(kLaneStarts)));
    }
  }
  EXPECT_THAT(lanes, testing::ElementsAre(0, 1, 2, 3, 0, 1, 2, 3, 0));
  EXPECT_GT(kinds.size(), 1);
}

TEST_F(Dance, OneMoveInFourBeginsWithASmileAndTheBlinkingNeverStops) {
  frameSeconds = 0.1f;  // Four minutes of dancing, for enough moves to count.
  EnterActivity("pirate", {"dance"});
  const AnimationState& dancer = Named("Dancer").Get<UiSkeleton>().State();
  // Larger than any real time, so the first frame already counts as the start of a move.
  float moveTime = 1e9;
  int moves = 0, smiles = 0, giggles = 0;
  for (int frame = 0; frame < 10 * 240; ++frame) {
    Frames();
    ASSERT_TRUE(dancer.Current(3) && dancer.Current(3)->Name() == "blinks" &&
                dancer.Current(3)->Loops());
    // A move and its smile begin together, so both have played for at most a frame.
    const float time = std::exchange(moveTime, dancer.Current(0)->time);
    // moveTime now holds this frame's time on track 0, and time the previous one. Only a drop
    // shows that a new move has begun.
    if (moveTime >= time) continue;
    ++moves;
    // A smile left over from an earlier move has played for longer than the new move and is not
    // counted.
    if (dancer.Current(1) && dancer.Current(1)->time <= moveTime + 1e-4f) {
      ++smiles;
      // Adds each giggle that is sounding now. One that was missing, doubled or still sounding
      // from an earlier smile would upset the equality with smiles below.
      giggles += std::ranges::count_if(
          Sounding(), [](const std::string& clip) { return clip.starts_with("giggle"); });
    }
  }
  ASSERT_GT(moves, 80);
  // If each of 80 moves has a chance of one in four, the standard deviation of the share is about
  // 0.048. The tolerance of 0.12 allows two and a half of these.
  EXPECT_NEAR(double(smiles) / moves, 0.25, 0.12) << smiles << " of " << moves;
  EXPECT_EQ(giggles, smiles);
}

TEST_F(Dance, APoppedBubbleCutsTheMoveShortWithAPopAndTheDanceGoesOnFromThere) {
  EnterActivity("pirate", {"dance"});
  Run(3);
  // What the pack's bubbles carry.
  const std::map<std::string, std::string> moves = {
      {"note", "dance-bounce"}, {"star", "dance-own"},   {"heart", "dance-sway"},
      {"flower", "dance-clap"}, {"bolt", "dance-disco"}, {"swirl", "dance-twist"}};
  // Waits for a bubble whose move differs from the one being danced, since a tap on a bubble with
  // the same move would show no change. at() throws for a bubble that the table does not know.
  ASSERT_TRUE(RunUntil([&] {
    return std::ranges::any_of(Named("Bubbles").Children(), [&](const Object* bubble) {
      return moves.at(bubble->name) != Playing(Named("Dancer"));
    });
  }));
  const std::vector<Object*> bubbles = Named("Bubbles").Children();
  // find_if gives an iterator to a pointer, hence the two stars. It points into the list kept
  // above, which has to stay alive until here.
  Object& bubble = **std::ranges::find_if(bubbles, [&](const Object* each) {
    return moves.at(each->name) != Playing(Named("Dancer"));
  });
  const std::string carried = moves.at(bubble.name);
  Tap(bubble.Child("Skin"));
  EXPECT_EQ(Playing(Named("Dancer")), carried);
  EXPECT_EQ(std::ranges::count_if(Sounding(),
                                  [](const std::string& clip) { return clip.starts_with("pop-"); }),
            1);
  EXPECT_TRUE(RunUntil([&] { return Playing(Named("Dancer")) != carried; }));
}

/// The services that the intro leaves behind, and a mini-game scene that leads to the dance.
class DanceVisits : public support::AppTest {
 protected:
  DanceVisits() {
    EnterScene(R"(
  - {extends: SceneTransitionCanvas}
  - {name: Back Key, components: {EscapeButtonClickHandler: {}}}
  - {name: Rate Us, components: {RateUs: {}}}
  - name: Pack Routine
    components:
      PackGameRoutineController:
        packNames: [pirate, princess, monster, fairy, superhero, mermaid, dwarf, witch, alien, santa,
                    explorer, prince, adventurer]
        objectsNames: [dance]
        sceneNumbers: [5]
  - {name: Ways, components: {SceneChanger: {thisScene: dancing}}})",
               "mini-game");
    Frames(2);
  }

  static int Score() { return ThePreferences().GetInt("RateUsDialogue_Score"); }
  // A failed ASSERT leaves this function alone, so the calling test goes on after it.
  void Settle(const std::string& scene) {
    ASSERT_TRUE(RunUntil([&] { return ActiveSceneName() == scene; }));
    Run(1);
  }
};

TEST_F(DanceVisits, EachCountsOnceAndTheMenuAsksForAReviewAfterTheSecond) {
  SceneChanger::MoveToNewScene();
  Settle("dance");
  EXPECT_EQ(Score(), 1);
  The<ButtonToMenuHandler>().ToMenu();
  Settle("MainMenu");
  // The first visit has been counted, but one is not enough to ask for a review.
  EXPECT_EQ(phone.reviewsShown, 0);
  EXPECT_EQ(Score(), 1);

  TesselUtils::SceneTransition::_instance().LoadSceneWithTransition("dance");
  Settle("dance");
  EXPECT_EQ(Score(), 2);
  Run(20);
  EXPECT_EQ(Score(), 2) << "staying is no second visit";
  The<ButtonToMenuHandler>().ToMenu();
  Settle("MainMenu");
  // The second visit is enough: the menu shows the review once, sets the score back to 0 and
  // remembers that it has asked.
  EXPECT_EQ(phone.reviewsShown, 1);
  EXPECT_EQ(Score(), 0);
  EXPECT_EQ(ThePreferences().GetInt("RateUsDialogue_Rated"), 1);
}

TEST_F(Dance, APoppedBubbleSetsTheMoveOnceAndBubblesDoNotPileUp) {
  EnterActivity("pirate", {"dance"});
  Run(4);
  const Ref<Object> bubble = Named("Bubbles").Child(0);
  std::vector<std::string> moves;
  DanceBubbleController::actionSetAnim +=
      {&The<DanceBubbleGenerator>(), [&](const std::string& move) { moves.push_back(move); }};
  Tap(bubble->Child("Skin"));
  // The popped bubble is still there for a moment and can be tapped again, but the move must be
  // reported a single time.
  Tap(bubble->Child("Skin"));
  EXPECT_THAT(moves, testing::ElementsAre(Playing(Named("Dancer"))));
  Run(1.2f);
  // The Ref has become empty, which shows that the popped bubble was destroyed within 1.2 seconds.
  EXPECT_FALSE(bubble);

  std::set<std::string> danced;
  // Looks at the dancer once a second, so a move that fits between two looks is missed; at least
  // four different ones must still turn up.
  for (int second = 0; second < 40; ++second) {
    Run(1);
    danced.insert(Playing(Named("Dancer")));
  }
  EXPECT_GE(danced.size(), 4);
  EXPECT_LE(Named("Bubbles").ChildCount(), 6);
}

}  // namespace
