/*
 * Checks the hand that demonstrates a move. Tests put pairs of objects into the static queue of
 * HintTarget, then watch the hand's alpha: it reaches 1 where the move begins and falls to 0 where
 * it ends. The front pair is shown again and again until it is taken off the queue, and Wait holds
 * the showings back without losing them.
 */
#include "activity_test.h"

namespace {

/// A hand over three marks. In the world, A stands at (-4, 0), B at (4, 2) and C at (0, -2).
class Hand : public ActivityTest {
 protected:
  Hand() {
    EnterScene(R"(
- name: Canvas
  components: {Canvas: {}}
  children:
  - {name: A, position: [-432, 0]}
  - {name: B, position: [432, 216]}
  - {name: C, position: [0, -216]}
  - name: Hand
    components:
      Image: {color: [1, 1, 1, 0]}
      HandHint: {image: ., animationDuration: 1.5, delayHint: 100})");
    Frames();
  }

  static float Alpha() { return Named("Hand").Get<Image>().color.a; }
  static Vec2 At() { return Place(Named("Hand")); }

  /// Where the hand stands once it has faded in, and where it stands once it has faded out.
  struct Showing {
    Vec2 start{}, end{};
    bool shown = false;
  };
  // Samples the place at the moments when alpha reaches 1 and then 0. It has to be called while
  // the hand is hidden, or the first wait ends at once in the middle of a showing. If either wait
  // runs out after 5 seconds, shown stays false.
  Showing Watch() {
    Showing showing;
    if (!RunUntil([] { return Alpha() == 1; }, 5)) return showing;
    showing.start = At();
    if (!RunUntil([] { return Alpha() == 0; }, 5)) return showing;
    showing.end = At();
    showing.shown = true;
    return showing;
  }
};

TEST_F(Hand, ShowsTheFirstMoveFromWhereItBeginsToWhereItEnds) {
  const struct {
    const char* from;
    const char* to;
    Vec2 start, end;
  } cases[] = {
      {"A", "B", {-4, 0}, {4, 2}}, {"B", "C", {4, 2}, {0, -2}}, {"C", "C", {0, -2}, {0, -2}}};
  for (const auto& each : cases) {
    SCOPED_TRACE(std::string(each.from) + " to " + each.to);
    HintTarget::AddTargetTuple({Named(each.from), Named(each.to)});
    HintTarget::AddTargetTuple({Named("A"), Named("C")});  // Shown only after the first is gone.
    // The second round proves that the same pair is repeated and the queue does not move on by
    // itself.
    for (int round = 0; round < 2; ++round) {
      const Showing showing = Watch();
      ASSERT_TRUE(showing.shown);
      EXPECT_LT(glm::distance(showing.start, each.start), 0.01);
      EXPECT_LT(glm::distance(showing.end, each.end), 0.01);
    }
    HintTarget::ClearTargetsQueue();
    // Gives a showing that has already begun the time to end before the next case fills the queue.
    Run(3);
  }
}

TEST_F(Hand, PressesBeforeItGlidesAndLetsGoAtTheEnd) {
  HintTarget::AddTargetTuple({Named("A"), Named("B")});
  ASSERT_TRUE(RunUntil([] { return Alpha() == 1; }));
  Run(0.3f);
  EXPECT_NEAR(Named("Hand").scale.x, 0.8f, 0.01) << "pressed while it glides";
  const float glideFrom = glm::distance(At(), Vec2(4, 2));
  Run(0.7f);
  EXPECT_LT(glm::distance(At(), Vec2(4, 2)), glideFrom);
  ASSERT_TRUE(RunUntil([] { return Alpha() < 1; }));
  EXPECT_NEAR(Named("Hand").scale.x, 1, 0.01) << "let go before it fades";
  EXPECT_LT(glm::distance(At(), Vec2(4, 2)), 0.01);
}

TEST_F(Hand, ShowsNothingWhileItsFirstMoveIsStaleOrWhilePausedAndGoesOnAfterwards) {
  Object& gone = Object::Create("Gone", &Named("Canvas"));
  HintTarget::AddTargetTuple({gone, Named("B")});
  HintTarget::AddTargetTuple({Named("C"), Named("A")});
  // The front pair now names a destroyed object. It is not skipped: the valid pair behind it stays
  // unseen until the front one is popped.
  Destroy(gone);
  EXPECT_FALSE(RunUntil([] { return Alpha() > 0; }, 4));
  HintTarget::targetsTuple->pop_front();  // As its owner would.
  const Showing showing = Watch();
  EXPECT_TRUE(showing.shown);
  EXPECT_LT(glm::distance(showing.start, Vec2(0, -2)), 0.01);
  EXPECT_LT(glm::distance(showing.end, Vec2(-4, 0)), 0.01);

  HintTarget::Wait(true);
  EXPECT_FALSE(RunUntil([] { return Alpha() > 0; }, 4));
  // The queue was not touched during the pause, so the same move is shown again.
  HintTarget::Wait(false);
  EXPECT_TRUE(Watch().shown);
}

}  // namespace
