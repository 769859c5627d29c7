/*
 * Plays animator clips and particle bursts in small scenes written as YAML, moving time on with
 * Run and comparing poses and particle counts with values worked out by hand. The door's clips
 * scale it, fade its hatch and move the hatch, and an event of the looping clip fires the hatch's
 * particles, so the number of particles tells how often the event came.
 */
#include "engine/skeleton/animator.h"

#include "engine/skeleton/particles.h"
#include "engine/ui/canvas.h"
#include "support/app_test.h"

namespace {

using namespace engine;
using testing::ElementsAre;
using testing::HasSubstr;

class Animators : public support::AppTest {
 protected:
  Animators() {
    EnterScene(R"(
- name: Door
  components:
    Animator:
      entry: appear
      clips:
        appear: {self.scale: [0: 0, 1: 1 linear], then: glow}
        glow: {Hatch.alpha: [0: 0, 1: 1 linear], loop: true}
        Open: {Hatch.move: [1: 0 100 linear]}
        Close: {Hatch.move: [1: 0 0 linear]}
      events: [{clip: glow, at: 0, call: ["Hatch:Particles.Play"]}]
  children:
    - {name: Hatch, position: [5, 20], components: {Particles: {count: 1, life: 99}}}
)");
  }
  float Height() { return Named("Hatch").anchoredPosition.y; }
};

TEST_F(Animators, TheEntryClipLeadsIntoALoopWhoseEventComesOnceARound) {
  Run(0.5f);
  EXPECT_NEAR(Named("Door").scale.x, 0.5, 0.01);
  Run(3);
  EXPECT_EQ(Named("Door").scale.x, 1);
  EXPECT_NEAR(The<CanvasGroup>().alpha, 0.5, 0.03);
  // The loop starts at second 1 and its event comes at 1, 2 and 3 of the 3.5 seconds run; each
  // particle lives 99 seconds, so all three are still there.
  EXPECT_EQ(The<Particles>().InTheAir(), 3);
}

TEST_F(Animators, ADisabledOneKeepsItsPoseAndItsTriggerAndAClipStartsFromThatPose) {
  Animator& animator = The<Animator>();
  animator.SetTrigger("Open");
  Run(0.5f);
  EXPECT_EQ(Named("Door").scale.x, 1) << "a trigger before the first update replaces the entry";
  animator.SetEnabled(false);
  animator.SetTrigger("Close");
  Run(2);
  // Half of Open has raised the hatch from 20 to 70, and there it stays while disabled.
  EXPECT_NEAR(Height(), 70, 0.1);
  animator.SetEnabled(true);
  Run(0.5f);
  // Close starts at 70, not at 120: halfway back to 20 is 45.
  EXPECT_NEAR(Height(), 45, 0.1);
}

TEST_F(Animators, ACopyMovesItsOwnChildren) {
  Object& copy = Instantiate(Named("Door"));
  copy.Get<Animator>().SetTrigger("Open");
  Run(2);
  EXPECT_EQ(copy.Child("Hatch").anchoredPosition, Vec3(5, 120, 0));
  EXPECT_EQ(Height(), 20);
}

TEST_F(Animators, UnknownChildrenAndClipsAreNamedWithFileAndLine) {
  const std::pair<std::string, std::string> cases[] = {
      {"clips: {a: {Lid.move: [1: 0 0]}}", "there is no child Lid"},
      {"clips: {a: {then: b}}", "there is no clip b"},
      {"events: [{clip: b}]", "the animator of "}};
  for (const auto& [fields, message] : cases) {
    EXPECT_THROW(EnterScene("- components: {Animator: {" + fields + "}}"), std::runtime_error);
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("Test.yaml:3: " + message)));
  }
}

using Sparks = support::AppTest;

TEST_F(Sparks, ABurstPlaysWhenItsObjectIsSwitchedOnAndDiesAway) {
  EnterScene(R"(
- name: Canvas
  components: {Canvas: {}}
  children: [{name: Pop, active: false, components: {Particles: {playOnEnable: true}}}]
)");
  Named("Canvas").Child("Pop").SetActive(true);
  Run(0.3f);
  EXPECT_EQ(screen.lastFrame.vertices.size(), 14 * 4);
  Run(1);
  EXPECT_EQ(The<Particles>().InTheAir(), 0);
}

TEST_F(Sparks, AStreamKeepsItsRateAtAnyFrameRateAndEndsOnTime) {
  // The stream owes 15 * 2 = 30 particles. At 0.1 seconds a frame that is 1.5 each time, so the
  // fraction has to be carried over.
  for (const float seconds : {1.0f / 120, 0.1f}) {
    frameSeconds = seconds;
    EnterScene("- components: {Particles: {count: 0, rate: 15, duration: 2, life: 99}}");
    The<Particles>().Play();
    Run(4);
    EXPECT_NEAR(The<Particles>().InTheAir(), 30, 1);
  }
}

}  // namespace
