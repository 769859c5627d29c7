/*
 * Starts an activity scene, puts pack templates under its Pack object and gives tests ways to
 * follow hints and read what plays. EnterActivity has to come first, as the other helpers look
 * into the running scene.
 */
#pragma once

#include <set>

#include "engine/audio/audio_source.h"
#include "engine/skeleton/ui_skeleton.h"
#include "game/flow/scene_changer.h"
#include "game/puzzle/drag_and_drop.h"
#include "game/puzzle/hint.h"
#include "support/app_test.h"

/// Plays a pack's real templates in an activity's scene, and counts the requests to move on.
class ActivityTest : public support::AppTest {
 protected:
  ActivityTest() {
    Object& listener = Object::Create("Listener");
    // The listener has to outlive the scene it was made in, since the subscription hangs on its
    // component and EnterActivity starts another scene.
    listener.KeepAcrossScenes();
    SceneChanger::ChangeScene += {&listener.Add<Component>(), [this] { ++sceneChanges; }};
  }

  void EnterActivity(const std::string& pack, const std::vector<std::string>& kinds) {
    AddFile("scenes/Activity.yaml", "extends: shared/pack/activity");
    ASSERT_TRUE(app->Start("Activity"));
    for (const std::string& kind : kinds) {
      Instantiate(*LoadTemplate("packs/" + pack + "/" + kind), &Named("Pack"));
    }
  }

  /// Waits for the hint hand's next move, and makes it.
  void FollowHint() {
    ASSERT_TRUE(RunUntil(HasHint));
    Run(1);
    const auto [from, to] = Hint();
    // A hint whose two ends are the same object asks for a tap, any other for a drag.
    from == to ? Tap(*from) : Drag(Place(*from), Place(*to));
    Run(0.6f);
  }

  static bool HasHint() { return !*HintTarget::waitValue && !HintTarget::targetsTuple->empty(); }
  static HintPair Hint(int index = 0) {
    return std::vector(HintTarget::targetsTuple->begin(), HintTarget::targetsTuple->end())
        .at(index);
  }
  /// The names of the clips that are heard now.
  static std::multiset<std::string> Sounding() {
    // A multiset, so a clip heard from two sources at once is listed twice.
    std::multiset<std::string> names;
    for (const AudioSource* source : FindAllInScene<AudioSource>()) {
      if (source->IsPlaying()) names.insert(source->clip->name);
    }
    return names;
  }
  static Vec2 Place(const Object& object) { return Vec2(object.WorldPosition()); }
  static std::string Playing(const Object& figure, int track = 0) {
    const auto entry = figure.Get<UiSkeleton>().State().Current(track);
    // An empty track gives "", which lets tests check that nothing plays.
    return entry ? entry->Name() : "";
  }

  // Counts from the start of the test; EnterActivity does not set it back.
  int sceneChanges = 0;
};
