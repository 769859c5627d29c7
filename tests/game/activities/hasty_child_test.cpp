/*
 * Plays a list of activities with random taps and drags at several frame rates. It checks that a
 * game ends exactly once, and that leaving it midway lets no sound, lock or hint linger. `Enter`
 * starts a visit and `Act` makes one move; both tests repeat `Act` until the scene changes or
 * their play time is up. All chance goes through `Draw`, so a seed repeats its run.
 */
#include <random>

#include "activity_test.h"
#include "engine/ui/button.h"
#include "engine/ui/collider.h"
#include "game/minigame/tap.h"

namespace {

struct Activity {
  std::string pack;
  std::vector<std::string> kinds;
  // GoogleTest finds this by argument type and uses it for the test names, so the pack with its
  // last kind must be unique: the three pirate entries become pirate_closet, pirate_shelf and
  // pirate_minigame.
  friend void PrintTo(const Activity& each, std::ostream* out) {
    *out << each.pack << "_" << each.kinds.back();
  }
};

std::vector<Activity> Activities() {
  std::vector<Activity> all = {{"pirate", {"character", "closet"}},
                               {"pirate", {"puzzles", "shelf"}}};
  for (const char* pack :
       {"adventurer", "alien", "dwarf", "explorer", "fairy", "mermaid", "monster", "pirate",
        "prince", "princess", "santa", "superhero", "witch"}) {
    all.push_back({pack, {"minigame"}});
  }
  return all;
}

/// Unlike the test player's monkey, this child aims, and waits for nothing to come to rest.
class HastyChild : public ActivityTest, public testing::WithParamInterface<Activity> {
 protected:
  void Enter(float fps) {
    frameSeconds = 1 / fps;
    sceneChanges = 0;
    EnterActivity(GetParam().pack, GetParam().kinds);
    // Out of the way, since a random press on it could end the visit before the game does.
    Named("ToMenu").SetActive(false);
  }

  /// Plays one frame or a few.
  void Act() {
    std::vector<HintPair> moves;
    // About one move in three follows a hint, which keeps the game going forward. The others may
    // press any button or collider.
    if (Draw(3) == 0) {
      moves.assign(HintTarget::targetsTuple->begin(), HintTarget::targetsTuple->end());
    } else {
      for (auto* each : FindAllInScene<Button>()) moves.push_back({each->object(), each->object()});
      for (auto* each : FindAllInScene<Collider>()) moves.push_back({each->object(), nullptr});
    }
    // Time must pass here too, or the callers' loops, which wait for play time, would never end.
    if (moves.empty()) return Frames();
    const auto& [from, to] = moves[Draw(moves.size())];
    const Vec2 start = from->WorldMatrix() * from->LocalRect().Centre();
    // The same object twice means a tap, and another object means a drag to its place. Without a
    // target the factor is 1, a tap, or -1, a drag to the point mirrored through the origin: (3,
    // -2) goes to (-3, 2).
    const Vec2 end = from == to ? start : to ? Place(*to) : start * (Draw(2) == 0 ? 1.0f : -1.0f);
    input.Push({InputEvent::Kind::Press, WorldToScreen(start)});
    if (end != start) {
      MoveTo(end);
      Run(0.1f);
    }
    Release(end);
    // Waits 0, 0.05, 0.1 or 0.15 seconds, so the next move often lands in the middle of an
    // animation.
    Run(0.05f * static_cast<float>(Draw(4)));
  }

  void ExpectEveryPieceAtRestOnItsPlace() {
    Run(1.5f);
    for (const DragAndDropComponent* drag : FindAllInScene<DragAndDropComponent>()) {
      const Object& piece = drag->object();
      if (drag->clicksBlocked) continue;
      EXPECT_LT(glm::length(piece.anchoredPosition), 0.1) << piece.Path();
      EXPECT_NEAR(piece.rotation, 0, 0.01) << piece.Path();
      // A waiting piece pulses by a tenth.
      if (drag->canBlinks) {
        // Accepts 0.999 to 1.101, the pulse from 1 to 1.1 with a little slack.
        EXPECT_NEAR(piece.scale.x, 1.05, 0.051) << piece.Path();
      }
    }
  }

  // Gives 0 to `beyond` - 1. `beyond` must not be 0, which is why `Act` returns early when it has
  // no moves.
  std::size_t Draw(std::size_t beyond) { return chance() % beyond; }

  /// The same child in every run, unless --gtest_random_seed asks for another.
  std::mt19937 chance{static_cast<unsigned>(GTEST_FLAG_GET(random_seed))};
};

TEST_P(HastyChild, FinishesOnceAndLeavesNothingLockedOrAstray) {
  for (const float fps : {10.0f, 25.0f, 120.0f}) {
    SCOPED_TRACE(fps);
    Enter(fps);
    for (const double end = PlayTime() + 300; sceneChanges == 0 && PlayTime() < end;) {
      Act();
      if (Draw(15) == 0) ExpectEveryPieceAtRestOnItsPlace();
    }
    // Time for a second ending to show itself, if one were still on its way.
    Run(3);
    EXPECT_EQ(sceneChanges, 1);
    EXPECT_FALSE(*TapComponent::blocked);
    EXPECT_FALSE(*HintTarget::waitValue);
    EXPECT_THAT(*HintTarget::targetsTuple, testing::IsEmpty());
  }
}

TEST_P(HastyChild, LeavesAtAnyMomentAndNothingFollows) {
  for (int visit = 0; visit < 6; ++visit) {
    Enter(10);
    // Leaves after 0 to 44.9 seconds of play, or earlier if the game is finished.
    for (const double end = PlayTime() + 0.1 * Draw(450); sceneChanges == 0 && PlayTime() < end;) {
      Act();
    }
    EnterScene("- {name: Elsewhere}");
    sceneChanges = 0;
    TapComponent::blocked = true;  // As a tap in the next scene would.
    const auto before = Sounding();
    for (int frame = 0; frame < 60; ++frame) {
      Frames();
      // Sounds of the left scene may die away, but none may start. After the 60 frames all must be
      // silent.
      ASSERT_THAT(Sounding(), testing::IsSubsetOf(before));
    }
    EXPECT_THAT(Sounding(), testing::IsEmpty());
    EXPECT_EQ(sceneChanges, 0);
    // Reads the lock and frees it for the next visit. If it were already free, something from the
    // left game would have released a lock that was not its own.
    EXPECT_TRUE(std::exchange(*TapComponent::blocked, false));
    EXPECT_FALSE(*HintTarget::waitValue);
    EXPECT_THAT(*HintTarget::targetsTuple, testing::IsEmpty());
  }
}

INSTANTIATE_TEST_SUITE_P(Each, HastyChild, testing::ValuesIn(Activities()),
                         testing::PrintToStringParamName());

}  // namespace
