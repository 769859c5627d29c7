/*
 * Plays the pirate puzzle with a shelf of chosen piece heights. Enter replaces the shelf's
 * exemplars before a frame runs, and the tests then follow hints, tap or press pieces and look at
 * the holders, the slots and the number of scene changes. The queue of hints doubles as the list
 * of pieces on offer.
 */
#include "activity_test.h"
#include "game/puzzle/puzzle_piece.h"
#include "game/puzzle/puzzle_shelf.h"

namespace {

class Puzzle : public ActivityTest {
 protected:
  void Enter(const std::vector<int>& heights) {
    EnterActivity("pirate", {"puzzles", "shelf"});
    auto& exemplars = The<ShelfController>().exemplars;
    exemplars.resize(heights.size());
    for (std::size_t i = 0; i < heights.size(); ++i) exemplars[i].height = heights[i];
  }
  static std::vector<float> HolderHeights() {
    std::vector<float> heights;
    for (auto* holder : FindAllInScene<ShelfPuzzleHolder>()) {
      heights.push_back(holder->object().anchoredPosition.y);
    }
    return heights;
  }
  static float HandAlpha() { return Named("Hand").Get<Image>().color.a; }
};

TEST_F(Puzzle, TheShelfTakesWhatFitsAndSpreadsItOldestOnTop) {
  Enter({200, 200, 200, 200});
  The<ShelfController>().CallMovingPuzzlePart(0);  // While it is still empty.
  Run(2);
  // Three pieces take 600 of the room of 702 and a fourth would need 800, so it has to wait. The
  // holders stand 295 apart.
  EXPECT_THAT(HolderHeights(), testing::ElementsAre(885, 590, 295));
  Enter({351, 351, 351});
  Run(2);
  EXPECT_EQ(HolderHeights().size(), 2) << "702 fits exactly";
}

TEST_F(Puzzle, OffersItsPiecesInAnotherOrderOnAnotherVisit) {
  std::set<std::vector<std::string>> orders;
  for (int visit = 0; visit < 4; ++visit) {
    EnterActivity("pirate", {"puzzles", "shelf"});
    ASSERT_TRUE(RunUntil(HasHint));
    Run(1);
    std::vector<std::string> order;
    // The hints name the pieces on offer, so their order in the queue stands for the order on the
    // shelf.
    for (const auto& [piece, target] : *HintTarget::targetsTuple) order.push_back(piece->name);
    orders.insert(order);
  }
  EXPECT_GT(orders.size(), 1);
}

TEST_F(Puzzle, ALandingThatEmptiesTheShelfEndsNothingWhilePiecesAreLeft) {
  // Two pieces of 500 do not fit together, so each landing leaves the shelf empty for a moment
  // while others still wait for their turn.
  Enter({500, 500, 500});
  FollowHint();
  FollowHint();
  Run(6);
  EXPECT_EQ(sceneChanges, 0);
  FollowHint();
  Run(1);
  EXPECT_EQ(FindObject("Board"), nullptr);
  EXPECT_EQ(Playing(Named("Character")), "alive");
  EXPECT_EQ(sceneChanges, 0);
  Run(5);
  EXPECT_EQ(sceneChanges, 1);
}

TEST_F(Puzzle, APieceThatIsTappedWhileItsPlaceMovesComesToRestOnThatPlace) {
  // A long and a short frame, because a piece that chases a moving holder could miss it by a step
  // that depends on the frame length.
  for (const float fps : {10.0f, 120.0f}) {
    frameSeconds = 1 / fps;
    Enter({200, 200, 200});
    ASSERT_TRUE(RunUntil([] { return !HolderHeights().empty() && HolderHeights()[0] > 0; }));
    Object& holder = The<ShelfPuzzleHolder>().object();
    Object& piece = holder.Child(0);
    Tap(piece);
    EXPECT_NE(piece.Parent(), &holder);
    Run(2);
    EXPECT_EQ(piece.Parent(), &holder);
    EXPECT_LT(glm::length(piece.anchoredPosition), 0.1) << fps;
  }
}

TEST_F(Puzzle, OneThatIsLeftWhileItEndsAsksForNoSceneChange) {
  // Leaves once right after the last landing and once during the ending, then waits longer than a
  // whole ending takes.
  for (const float leaveAfter : {0.0f, 1.5f}) {
    Enter({200});
    FollowHint();
    Run(leaveAfter);
    EnterScene("- {name: Elsewhere}");
    Run(6);
  }
  EXPECT_EQ(sceneChanges, 0);
}

TEST_F(Puzzle, OnlyTheHeldPiecesSlotBlinksAndTheHandWaits) {
  Enter({200, 200});
  ASSERT_TRUE(RunUntil([] { return HandAlpha() == 1; }));
  // Copies the pair, so it stays usable when the queue changes later.
  const auto [piece, target] = HintTarget::targetsTuple->front();
  EXPECT_LT(glm::distance(Place(Named("Hand")), Place(*piece)), 0.01);
  Press(Place(*piece));
  Run(0.4f);
  for (auto* slot : FindAllInScene<PuzzlePosition>()) {
    // The hint's target is a child of its slot, so just the slot that is the target's parent may
    // show its blinking image.
    EXPECT_EQ(slot->object().Child(0).Get<Image>().color.a > 0,
              &slot->object() == target->Parent());
  }
  EXPECT_FALSE(RunUntil([] { return HandAlpha() > 0; }, 8));

  Enter({200});  // With the finger still down, and the hints paused.
  EXPECT_TRUE(RunUntil([] { return HandAlpha() == 1; }));
}

}  // namespace
