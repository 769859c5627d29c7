/*
 * Checks how one scene gives way to another: how long the covering layer fades, when input is
 * locked, and what becomes of the chosen pack and its objects. The fixture starts in a dress-up
 * scene whose activity leads to puzzles, and replaces the real scenes with bare ones. A test
 * begins a change through a button, the back key or a direct call, then follows the active scene's
 * name and the layer's colour and touch lock. The layer, the pack controller and the preferences
 * outlive a scene, so what one change leaves in them can reach the next.
 */
#include "engine/services/preferences.h"
#include "engine/services/services.h"
#include "engine/skeleton/animator.h"
#include "game/core/actions.h"
#include "game/flow/pack_buttons.h"
#include "game/flow/pack_routine.h"
#include "support/app_test.h"

namespace {

using TesselUtils::SceneTransition;

/// Starts in a bare dress-up scene, which leads to a puzzle scene with one placeholder.
class SceneFlow : public support::AppTest {
 protected:
  SceneFlow() { Enter(); }

  // Separate from the constructor so that a test with many cases can go back to the starting scene
  // for each of them.
  void Enter() {
    // The toy pack gets a shelf and the pack named empty gets none, which is what the test of a
    // missing template relies on.
    AddFile("packs/toy/shelf.yaml", "children: [{name: Plank}]");
    AddFile("scenes/MainMenu.yaml", "extends: stage");
    AddFile("scenes/mini-game.yaml", "extends: stage");
    // The placeholder takes in the current pack's shelf, so the plank ends up at
    // Place/shelf/Plank.
    AddFile("scenes/puzzles.yaml", R"(
extends: stage
children:
  - {name: Place, components: {InitForPackObjects: {nameOfObject: shelf}}}
  - name: Ways
    components: {ButtonToMenuHandler: {}, EscapeSystem: {}, ButtonRestart: {sceneEnum: puzzles}})");
    EnterScene(R"(
  - {extends: SceneTransitionCanvas}
  - {name: Back Key, components: {EscapeButtonClickHandler: {}}}
  - name: Packs
    components:
      PackGameRoutineController:
        {packNames: [toy, empty], objectsNames: [shelf, dance], sceneNumbers: [3, 5]}
  - name: Ways
    components:
      SceneChanger: {thisScene: puzzles}
      ButtonToMenuHandler: {}
      ButtonToNextInMenu: {}
      ButtonRestart: {sceneEnum: minigame}
      EscapeSystem: {})",
               "dress-up");
    Run(0.7f);
  }

  static PackGameRoutineController& Packs() { return The<PackGameRoutineController>(); }
  static Image& Layer() { return SceneTransition::_instance().imageForTransition(); }
  void ExpectToSettleIn(const std::string& scene) {
    // Longer than any change in these tests takes, so the layer must be clear and the touches free
    // by now. A layer that is invisible but still takes touches would block the whole scene.
    Run(1.5f);
    EXPECT_EQ(ActiveSceneName(), scene);
    EXPECT_EQ(Layer().color.a, 0);
    EXPECT_FALSE(Layer().takesTouches);
  }
};

TEST_F(SceneFlow, AnActivitysEndLoadsThePacksObjectsBehindTheFadeAndARestartReusesThem) {
  SceneChanger::MoveToNewScene();
  // Input is locked within the call itself, before a frame has passed.
  EXPECT_TRUE(Layer().takesTouches);
  ASSERT_TRUE(RunUntil([] { return ActiveSceneName() == "puzzles"; }));
  // The new scene becomes active while the layer is still opaque white.
  EXPECT_EQ(Layer().color, kWhite);
  ExpectToSettleIn("puzzles");
  EXPECT_EQ(SceneTransition::_instance().previouSceneName, "dress-up");

  const Ref<Object> first = Named("Plank");
  The<ButtonRestart>().Action();
  Frames();
  // The reference turns false when its object is destroyed, which shows that the restart really
  // rebuilt the scene. The next line then finds a new plank in the same place.
  EXPECT_FALSE(first);
  EXPECT_EQ(Named("Plank").Path(), "Place/shelf/Plank");
}

TEST_F(SceneFlow, TheNewSceneStaysCoveredForAFifthOfASecondAndThenFadesInQuickly) {
  // The whole change takes 0.15 s to cover, 0.2 s of standing covered and 0.15 s to clear. Counted
  // from the new scene, the layer is still opaque at 0.17 s, is fading but locked at 0.23 s, and
  // is free at 0.39 s, just past 0.35 s.
  SceneChanger::MoveToNewScene();
  Run(0.16f);
  EXPECT_EQ(Layer().color.a, 1) << "covered after half of 0.3 s";
  ASSERT_TRUE(RunUntil([] { return ActiveSceneName() == "puzzles"; }));
  Run(0.17f);
  EXPECT_EQ(Layer().color.a, 1);
  Run(0.06f);
  EXPECT_LT(Layer().color.a, 1);
  EXPECT_TRUE(Layer().takesTouches);
  Run(0.16f);
  EXPECT_FALSE(Layer().takesTouches);
}

TEST_F(SceneFlow, AnActivitysOwnColourCoversTheScreenAtOnce) {
  SceneChanger& changer = The<SceneChanger>();
  changer.useCustomColor = true;
  changer.customColor = Color(0.2f, 0.4f, 0.6f, 1);
  SceneChanger::MoveToNewScene();
  Frames();
  // There is no fade in with a colour of its own: the layer has it in full after the first frames.
  // At the end only the alpha has gone to 0.
  EXPECT_EQ(Layer().color, changer.customColor);
  ExpectToSettleIn("puzzles");
  EXPECT_EQ(Layer().color, Color(0.2f, 0.4f, 0.6f, 0));
}

TEST_F(SceneFlow, TheWaysBackToTheMenuFadeWhiteInFourTenthsAndOnlyTheyPlayItsReturn) {
  const struct {
    const char* way;
    std::function<void()> take;
    // Tells whether the menu should play its return, which the scene below shows by an animator
    // that is enabled or not.
    bool returning;
  } cases[] = {
      {"to the menu", [] { The<ButtonToMenuHandler>().ToMenu(); }, true},
      {"to the next pack", [] { The<ButtonToNextInMenu>().Action(); }, true},
      {"the back key", [this] { Send(InputEvent::Kind::BackKey); }, true},
      {"another", [] { SceneTransition::_instance().LoadSceneWithTransition("MainMenu"); }, false},
  };
  AddFile("scenes/MainMenu.yaml", R"(
extends: stage
children:
  - name: Perch
    components: {Animator: {entry: wave, clips: {wave: {self.rotate: [0: 0, 1: 10]}}}}
  - {name: Menu, components: {SceneLoader: {animator: Perch}}})");
  for (const auto& each : cases) {
    SCOPED_TRACE(each.way);
    EnterScene(R"(
  - name: Ways
    components: {ButtonToMenuHandler: {}, ButtonToNextInMenu: {}, EscapeSystem: {}})",
               "dance");
    Run(0.7f);
    each.take();
    if (each.returning) {
      // Half of 0.4 s covers the screen. At 0.17 s the old scene still stands, at 0.23 s the menu
      // has replaced it, and at 0.43 s input is free, so there is no added hold of a fifth of a
      // second here.
      Run(0.17f);
      EXPECT_EQ(ActiveSceneName(), "dance");
      EXPECT_GT(Layer().color.a, 0.9f);
      Run(0.06f);
      EXPECT_EQ(ActiveSceneName(), "MainMenu");
      Run(0.2f);
      EXPECT_FALSE(Layer().takesTouches);
    }
    ExpectToSettleIn("MainMenu");
    EXPECT_EQ(Named("Perch").Get<Animator>().Enabled(), each.returning);
  }
}

TEST_F(SceneFlow, AChosenPackIsSavedOneFrameLaterAndDropsWhatWasHeldForIt) {
  SceneChanger::MoveToNewScene();
  ExpectToSettleIn("puzzles");
  // The shelf must be held at first, or its absence after the choice would prove nothing.
  ASSERT_TRUE(Packs().GetObjectWithName(InitForPackObjects::Names::shelf));
  const struct {
    int chosen;
    // There are two packs, so 2 and -1 are out of range, and both are saved as 0.
    int saved;
  } cases[] = {{1, 1}, {0, 0}, {2, 0}, {-1, 0}};
  for (const auto& [chosen, saved] : cases) {
    const int before = ThePreferences().GetInt("last_pack", -1);
    Packs().SetCurrentPack(chosen);
    EXPECT_FALSE(Packs().GetObjectWithName(InitForPackObjects::Names::shelf));
    // The old value has to stand until frames have run; in the first round that is -1, the default
    // for a preference not yet saved.
    EXPECT_EQ(ThePreferences().GetInt("last_pack", -1), before) << "not yet";
    Frames(2);
    EXPECT_EQ(ThePreferences().GetInt("last_pack", -1), saved) << chosen;
  }
}

TEST_F(SceneFlow, AMissingTemplateIsLoggedAndTheChangeStillEnds) {
  // Pack 1 has no shelf file. The error is logged, and the change must still uncover the new scene
  // and unlock input.
  Packs().SetCurrentPack(1);
  SceneChanger::MoveToNewScene();
  ExpectToSettleIn("puzzles");
  EXPECT_THAT(TakeErrors(), testing::Contains(testing::HasSubstr("packs/empty/shelf")));
}

TEST_F(SceneFlow, AnActivityThatEndsJustAfterTheBackKeyDoesNotLeadOn) {
  Send(InputEvent::Kind::BackKey);
  Run(0.1f);
  SceneChanger::MoveToNewScene();
  ExpectToSettleIn("MainMenu");
  // Asking also clears the mark, so the first call answers true and the second false.
  EXPECT_TRUE(Packs().IsReturn());
  EXPECT_FALSE(Packs().IsReturn());
}

TEST_F(SceneFlow, EveryWayToAnotherSceneIsRefusedWhileTheSceneIsBeingLeft) {
  using Way = std::pair<std::string, std::function<void()>>;
  // Makes a bare component to run the routines on, since a routine needs an owner to start it.
  const auto caller = [] { return &Object::Create("Caller").Add<Component>(); };
  const Way first[] = {{"puzzles", [] { SceneChanger::MoveToNewScene(); }},
                       {"mini-game", [] { The<ButtonRestart>().Action(); }}};
  // Every one of these ten ways is tried after both of the first ones, in a fresh scene, which
  // makes twenty rounds.
  const Way second[] = {
      {"an activity's end", [] { SceneChanger::MoveToNewScene(); }},
      {"the to-menu button", [] { The<ButtonToMenuHandler>().ToMenu(); }},
      {"the next-pack button", [] { The<ButtonToNextInMenu>().Action(); }},
      {"the restart button", [] { The<ButtonRestart>().Action(); }},
      {"the back key", [this] { Send(InputEvent::Kind::BackKey); }},
      {"a fade", [] { SceneTransition::_instance().LoadSceneWithTransition("MainMenu"); }},
      {"a load in the background",
       [&] {
         caller()->StartRoutine(
             SceneTransition::_instance().LoadSceneAsyncWithTransition("MainMenu"));
       }},
      {"a load behind the layer",
       [&] { caller()->StartRoutine(SceneTransition::_instance().LoadSceneAsync("MainMenu")); }},
      {"a load at once", [] { SceneTransition::_instance().LoadScene("MainMenu"); }},
      {"a scene's call", [] { TesselUtils::Actions::LoadScene("MainMenu"); }}};
  const Color red(1, 0, 0, 1);
  for (const auto& [scene, begin] : first) {
    for (const auto& [name, refused] : second) {
      SCOPED_TRACE(name + " after the way to " + scene);
      Enter();
      The<SceneChanger>().useCustomColor = true;
      The<SceneChanger>().customColor = red;
      const Color before = Layer().color;
      begin();
      refused();
      // The activity's end paints its own red at once, while the restart leaves the layer as it
      // was. A refused way that got through to the layer would show here as another colour.
      EXPECT_EQ(Layer().color, scene == "puzzles" ? red : before);
      ExpectToSettleIn(scene);
      // The refused way must leave no trace either: the next-pack button would have moved the
      // index from 0 to 1 and saved it, and a way back to the menu would have left its return
      // mark.
      EXPECT_EQ(Packs().GetCurrentIndex(), 0);
      EXPECT_EQ(ThePreferences().GetInt("last_pack", -1), -1);
      EXPECT_FALSE(Packs().IsReturn());
    }
  }
}

TEST_F(SceneFlow, AChangeBegunDuringTheLastOnesFadeBackKeepsTheInputLocked) {
  SceneChanger::MoveToNewScene();
  ASSERT_TRUE(RunUntil([] { return ActiveSceneName() == "puzzles" && Layer().color.a < 1; }));
  Send(InputEvent::Kind::BackKey);
  // Stops at the first moment that input is free or the menu has arrived. If the end of the older
  // fade released the lock, the wait would end on that and the next check would fail.
  ASSERT_TRUE(RunUntil([] { return !Layer().takesTouches || ActiveSceneName() == "MainMenu"; }));
  EXPECT_TRUE(Layer().takesTouches);
  EXPECT_GT(Layer().color.a, 0.8f);
  ExpectToSettleIn("MainMenu");
}

TEST_F(SceneFlow, AfterTheLastPackComesTheFirst) {
  Packs().SetCurrentPack(static_cast<int>(Packs().packNames.size()) - 1);
  The<ButtonToNextInMenu>().Action();
  // No frame has run since the press, so this button saves at once, unlike SetCurrentPack(). With
  // two packs, 1 + 1 wraps around to 0.
  EXPECT_EQ(ThePreferences().GetInt("last_pack", -1), 0);
  ExpectToSettleIn("MainMenu");
}

}  // namespace
