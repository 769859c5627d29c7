/*
 * Checks the layer that covers the screen while one scene gives way to another, both for the quick
 * transition and for the load in the background. The fixture adds small scenes to go to and sets
 * frames of 0.05 seconds. Follow then watches a running transition frame by frame and records when
 * the scene changed and when touches got through again, which the tests compare with the length
 * asked for.
 */
#include "game/core/scene_transition.h"

#include "engine/scene/world.h"
#include "support/app_test.h"

namespace TesselUtils {
namespace {

class Transition : public support::AppTest {
 protected:
  Transition() {
    frameSeconds = 0.05f;
    AddFile("scenes/Next.yaml", "extends: stage");
    AddFile("scenes/Other.yaml", "extends: stage");
    AddFile("scenes/Elsewhere.yaml", "extends: stage");
    EnterScene("- {name: Caller}");
    Frames();
  }

  static SceneTransition& The() { return SceneTransition::_instance(); }
  static Image& Layer() { return The().imageForTransition(); }
  /// Seconds until the scene has changed, and then until the layer lets touches through again,
  /// with the highest alpha seen and whether touches were ever let through before.
  struct Course {
    float loaded = 0;
    float settled = 0;
    float highestAlpha = 0;
    bool leaked = false;
  };
  Course Follow(const std::string& scene) {
    Course course;
    for (float time = 0; time < 3; time += frameSeconds) {
      // Looks before it runs a frame, so the state at the call is part of the course. A time of 0
      // means that the event has not been seen.
      course.highestAlpha = std::max(course.highestAlpha, Layer().color.a);
      if (ActiveSceneName() == scene && course.loaded == 0) course.loaded = time;
      if (!Layer().takesTouches) {
        course.leaked = course.loaded == 0;
        course.settled = time;
        break;
      }
      Frames();
    }
    return course;
  }
};

TEST_F(Transition, TheQuickOneFadesLoadsAtHalfTimeAndIgnoresAnotherMeanwhile) {
  for (const auto& [transparent, scene] : {std::pair(false, "Next"), std::pair(true, "Other")}) {
    SCOPED_TRACE(scene);
    const std::string before = ActiveSceneName();
    The().LoadSceneWithTransition(scene, transparent, 1);
    // A quarter of the one second is gone before Follow starts, so the load at 0.5 is seen at 0.25
    // and the end at 0.75, give or take a frame.
    Run(0.25f);
    The().LoadSceneWithTransition("Elsewhere");
    // The routine for loading in the background must give way to the running transition just as
    // the direct call does.
    Object::Create("Caller").Add<Component>().StartRoutine(
        The().LoadSceneAsyncWithTransition("Elsewhere"));
    const Course course = Follow(scene);
    EXPECT_NEAR(course.loaded, 0.25f, 0.06f);
    EXPECT_NEAR(course.settled, 0.75f, 0.06f);
    EXPECT_FALSE(course.leaked);
    // The transparent kind is never seen, yet it has to keep touches away until the new scene is
    // there.
    EXPECT_EQ(course.highestAlpha, transparent ? 0 : 1);
    EXPECT_EQ(ActiveSceneName(), scene);
    EXPECT_EQ(The().previouSceneName, before);
    EXPECT_EQ(Layer().color, Color(1, 1, 1, 0));
  }
}

TEST_F(Transition, TheBackgroundLoadEndsOnTheTransitionObjectAfterItsCallerHasGone) {
  // This component belongs to the old scene and goes with it halfway through, so the fade out
  // cannot depend on it.
  Component& caller = Named("Caller").Add<Component>();
  caller.StartRoutine(The().LoadSceneAsyncWithTransition("Next", 1, kBlack));
  // Touches are blocked as soon as the routine starts, before a frame has run.
  EXPECT_TRUE(Layer().takesTouches);
  const Course course = Follow("Next");
  EXPECT_NEAR(course.loaded, 0.5f, 0.06f);
  EXPECT_NEAR(course.settled, 1, 0.11f);
  EXPECT_EQ(course.highestAlpha, 1);
  EXPECT_EQ(Layer().color, Color(0, 0, 0, 0));
  EXPECT_EQ(The().previouSceneName, "Test");
  EXPECT_EQ(TimesLogged("fading out white"), 1);
  EXPECT_EQ(TimesLogged("faded out"), 1);
}

TEST_F(Transition, OneIsMadeWhenNeededAndAgainWhenItWasDestroyed) {
  const auto count = [] {
    return std::ranges::count(TheWorld().Roots(), SceneTransition::kObjectName, &Object::name);
  };
  EXPECT_EQ(count(), 0);
  SceneTransition& first = The();
  EXPECT_EQ(&The(), &first);
  EXPECT_EQ(count(), 1);
  Destroy(first.object());
  // The destroyed object is gone after this frame, so the count of one below can only be the new
  // object.
  Frames();
  The();
  EXPECT_EQ(count(), 1);
  EXPECT_FALSE(Layer().takesTouches);
}

}  // namespace
}  // namespace TesselUtils
