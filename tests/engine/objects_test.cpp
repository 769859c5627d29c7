/*
 * Runs scenes written as YAML through the engine and compares the callbacks that Probe components
 * note with the exact list expected, order included. Probe::Take empties the shared list, so a
 * comparison covers only what happened since the last one, and a bare Take throws away notes that
 * a test does not care about. Calls such as SetActive and Instantiate note at once, while starts,
 * deferred destruction and scene changes need Frames to run.
 */
#include "engine/scene/loader.h"
#include "probe.h"

namespace engine {

LUMO_COMPONENT(Probe);

namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using Objects = support::AppTest;

TEST_F(Objects, AllExistWithTheirFieldsBeforeTheFirstCallback) {
  // A names B before B is read, so "create with 7" proves that B's number was filled in before A's
  // callback. B is disabled and therefore gets neither enable nor start.
  EnterScene(R"(
  - {name: A, components: {Probe: {other: B}}}
  - {name: B, components: {Probe: {number: 7, enabled: false}}})");
  EXPECT_THAT(Probe::Take(), ElementsAre("A.create with 7", "A.enable", "B.create"));
  Frames(2);
  EXPECT_THAT(Probe::Take(), ElementsAre("A.start"));
}

TEST_F(Objects, AreCreatedInsideTheCallThatMakesThemActiveAndMoveSilentlyBetweenActiveParents) {
  EnterScene(R"(
  - {name: Left, children: [{name: Off, active: false, children: [{name: A, components: {Probe: {}}}]}]}
  - {name: Right})");
  EXPECT_EQ(FindObject("A"), nullptr);
  Object& off = Named("Left").Child("Off");
  // A's own flag is on and only Off held it back, so leaving Off creates and enables it inside
  // SetParent.
  off.Child("A").SetParent(&Named("Left"));
  EXPECT_THAT(Probe::Take(), ElementsAre("A.create", "A.enable"));
  Named("A").SetParent(&Named("Right"));
  EXPECT_THAT(Probe::Take(), IsEmpty());
  Named("A").SetParent(&off);
  EXPECT_THAT(Probe::Take(), ElementsAre("A.disable"));
  off.SetActive(true);
  EXPECT_THAT(Probe::Take(), ElementsAre("A.enable"));
  // SetEnabled notes the one disable expected below; the two SetActive calls after it add nothing.
  off.Child("A").Get<Probe>().SetEnabled(false);
  off.SetActive(false);
  off.SetActive(true);
  EXPECT_THAT(Probe::Take(), ElementsAre("A.disable")) << "a disabled component stays so";
}

TEST_F(Objects, ACopyPointsIntoItselfAndKeepsWhatPointsOutside) {
  EnterScene(R"yaml(
  - name: Top
    children:
    - name: Holder
      active: false
      children:
      - {name: Outside, components: {Probe: {number: 1}}}
      - {name: Asleep, active: false, components: {Probe: {}}}
      - name: Original
        components: {Probe: {other: Inside, onPing: ["Inside:Note(in)", "Outside:Probe.Note(out)"]}}
        children: [{name: Inside, components: {Probe: {other: Outside, number: 2}}}])yaml");
  Object& holder = Named("Top").Child("Holder");
  Probe& copy = Instantiate(holder.Child("Original").Get<Probe>());
  // The copy's other leads to the Inside that was copied with it (number 2), while that one's
  // still leads to Outside (number 1).
  EXPECT_THAT(Probe::Take(), ElementsAre("Original.create with 2", "Original.enable",
                                         "Inside.create with 1", "Inside.enable"));
  // Both Insides bear the same name, so only the address tells the copied child from the original.
  EXPECT_EQ(&copy.other->object(), &copy.object().Child(0));
  Object& asleep = Instantiate(holder.Child("Asleep"));
  EXPECT_FALSE(asleep.ActiveSelf());
  EXPECT_THAT(Probe::Take(), IsEmpty());
  copy.onPing();
  EXPECT_THAT(Probe::Take(), ElementsAre("Inside.in", "Outside.out"));

  Destroy(*copy.other);
  Frames();
  Probe::Take();
  copy.onPing();
  EXPECT_THAT(Probe::Take(), ElementsAre("Outside.out")) << "a destroyed target is skipped";
}

TEST_F(Objects, AreDestroyedAtTheEndOfTheFrameAndThenTheirReferencesThrow) {
  EnterScene("- {name: A, components: {Probe: {}}}\n- {name: B, components: {Probe: {other: A}}}");
  Probe& b = Named("B").Get<Probe>();
  Destroy(Named("A"));
  // Destroy leaves A whole for now: B's update in the same frame still reaches it, and the
  // reference is empty once the frame has ended.
  b.eachFrame = [&] { b.other->Note("reached"); };
  Probe::Take();
  Frames();
  EXPECT_THAT(Probe::Take(),
              ElementsAre("A.start", "B.start", "A.reached", "A.disable", "A.destroy"));
  EXPECT_FALSE(b.other);
  // The lambda runs once more and follows the empty reference. The error is logged with the
  // component's name and does not escape from Frames.
  Frames();
  EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("Probe: used a missing or destroyed")));
}

TEST_F(Objects, AComponentAloneGoesAtTheEndOfTheFrameAndItsOwnCodeStillRuns) {
  struct Second : Probe {};
  EnterScene("- {name: A, components: {Probe: {}}}");
  Object& a = Named("A");
  // Shared ownership keeps the component in memory past its destruction, so the calls on second
  // below stay valid.
  const std::shared_ptr<Second> second = a.Add<Second>().Held<Second>();
  Frames();
  Probe::Take();
  second->eachFrame = [&] { second->Note("update"); };
  Destroy(*second);
  EXPECT_EQ(a.Find<Second>(), second.get()) << "until the end of the frame";
  Frames();
  EXPECT_THAT(Probe::Take(), ElementsAre("A.update", "A.disable", "A.destroy"));
  EXPECT_EQ(a.Find<Second>(), nullptr);
  EXPECT_TRUE(a.Get<Probe>().Running());
  EXPECT_EQ(&second->object(), &a);
  second->Note("answers");
  // Only the direct Note may show up; a component that was still updated would add "A.update"
  // through eachFrame.
  Frames();
  EXPECT_THAT(Probe::Take(), ElementsAre("A.answers"));
}

TEST_F(Objects, TheOldSceneIsGoneBeforeTheNewIsCreatedAndAFaultySceneLeavesItStanding) {
  EnterScene("- {name: Old, components: {Probe: {}}}\n- {name: Kept, components: {Probe: {}}}");
  AddFile("scenes/Next.yaml", "children: [{name: New, components: {Probe: {}}}]");
  Named("Kept").KeepAcrossScenes();
  RequestScene("Nowhere");
  Frames();
  EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("scenes/Nowhere")));
  // The failed request has left Old in place, as its disable and destroy after the next request
  // confirm. Kept appears in neither list of endings.
  Probe::Take();
  RequestScene("Next");
  EXPECT_EQ(ActiveSceneName(), "Test");
  Frames();
  EXPECT_THAT(Probe::Take(), ElementsAre("Old.disable", "Old.destroy", "New.create", "New.enable"));
  EXPECT_EQ(ActiveSceneName(), "Next");
}

TEST_F(Objects, EventsCallTheListAsItStoodAndStaticsEndWithTheApp) {
  static StaticEvent<std::string> event;
  EnterScene("- {name: A, components: {Probe: {}}}\n- {name: B, components: {Probe: {}}}");
  Probe* a = Named("A").Find<Probe>();
  Probe* b = Named("B").Find<Probe>();
  // This listener disables b in the middle of the first call. That call still reaches b, as it
  // goes by the list it began with; the second passes b over, and disabling b again notes nothing.
  event += {a, [b](std::string) { b->SetEnabled(false); }};
  Component::Listen(event, b, &Probe::Note);
  event += {a, &Probe::Note};
  Probe::Take();
  event("first");
  event("second");
  EXPECT_THAT(Probe::Take(), ElementsAre("B.disable", "B.first", "A.first", "A.second"));
  Restart();
  EXPECT_FALSE(event.HasListeners());
  EXPECT_THAT(*Probe::notes, IsEmpty());
}

TEST_F(Objects, ATemplateExtendsAnotherWithParametersAndOverrides) {
  // count becomes 5 through the extending template, over the default of 1, while word stays plain
  // and names the child Child-plain. ~/own is found in pack, beside the template that extends, and
  // not in common beside this one.
  AddFile("common/base.yaml", R"(
defaults: {count: 1, word: plain}
position: [1, 2]
components: {Probe: {number: $count}, Camera: {}}
children: [{name: Child-$word, scale: 2}, {extends: ~/own}])");
  AddFile("pack/own.yaml", "name: Own");
  // Camera: ~ is a YAML null and takes the inherited camera away. Child-plain matches the
  // inherited child by name and adds rotation 9 to its scale of 2, while More matches none and
  // goes to the end.
  AddFile("pack/thing.yaml", R"(
extends: common/base
with: {count: 5}
components: {Camera: ~}
children: [{name: Child-plain, rotation: 9}, {name: More}])");
  const ObjectTemplate thing = LoadTemplate("pack/thing");
  EXPECT_THAT(Probe::Take(), IsEmpty());
  const Object& copy = Instantiate(*thing);
  EXPECT_EQ(copy.name, "thing");
  EXPECT_EQ(copy.Components().size(), 1);
  EXPECT_EQ(copy.Get<Probe>().number, 5);
  EXPECT_EQ(copy.Child(0).scale.x, 2);
  EXPECT_EQ(copy.Child(0).rotation, 9);
  EXPECT_EQ(copy.Child(1).name, "Own");
  EXPECT_EQ(copy.Child(2).name, "More");
}

TEST_F(Objects, FaultyContentNamesItsFileAndLine) {
  // 1e39 lies above the largest float, about 3.4e38, and 1e-46 below the smallest, about 1.4e-45,
  // so both are refused instead of turning into infinity or zero.
  const std::pair<std::string, std::string> cases[] = {
      {"components: {Prob: {}}", "no component Prob"},
      {"components: {Probe: {numbr: 1}}", "no field numbr"},
      {"components: {Probe: {number: many}}", "not a whole number"},
      {"scale: 1e39", "1e39 is not a number"},
      {"scale: [1, 1e-46]", "1e-46 is not a number"},
      {"components: {Probe: {other: Nobody}}", "no object Nobody"},
      {"components: {Probe: {onPing: [Sing]}}", "no operation Sing"},
      {"components: {Probe: {onPing: [Note]}}", "needs an argument"},
      {"components: {Image: {sprite: no/such}}", "no sprite no/such"},
      {"components: {Canvas: {sortingLayer: attic}}", "no sorting layer"},
      {"children: [{name: A}, {children: [{name: A}]}]}", ""},
      {"extends: faulty", "extends itself"},
      {"scale: $size", "nothing is given for $size"}};
  for (const auto& [line, message] : cases) {
    AddFile("faulty.yaml", "name: Thing\n" + line);
    EXPECT_THAT([] { LoadTemplate("faulty"); },
                testing::ThrowsMessage<ContentError>(
                    testing::AllOf(HasSubstr("faulty.yaml:2: "), HasSubstr(message))))
        << line;
  }
}

}  // namespace
}  // namespace engine
