/*
 * Checks where objects stand in the world and which of them a touch reaches, with anchors, flat
 * scales, sorting, clips and colliders in play. The hit tests turn a world place into a screen
 * place and give the name of the object found there. The input tests send presses, moves and
 * releases through the app and compare what Finger and Grip have noted. Those notes gather in
 * Probe until Take is called, so a test takes and drops the ones left from starting up before it
 * begins.
 */
#include "engine/ui/canvas.h"
#include "engine/ui/pointer.h"
#include "engine/ui/view.h"
#include "probe.h"

namespace engine {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using Kind = InputEvent::Kind;

// Each call becomes a note made of the object's name and the word, such as Panel.press.
class Finger : public Probe,
               public PressHandler,
               public ReleaseHandler,
               public ClickHandler,
               public DragHandler,
               public DragEndHandler {
  void OnPointerPressed(const PointerEvent&) override { Note("press"); }
  void OnPointerReleased(const PointerEvent&) override { Note("release"); }
  void OnPointerClicked(const PointerEvent&) override { Note("click"); }
  void OnPointerDragged(const PointerEvent&) override { Note("drag"); }
  void OnDragEnded(const PointerEvent&) override { Note("end"); }
};
LUMO_COMPONENT(Finger);

class Grip : public Probe, public ColliderHandler {
  void OnColliderPressed() override { Note("press"); }
  void OnColliderHeld() override { Note("hold"); }
  void OnColliderReleased() override { Note("release"); }
};
LUMO_COMPONENT(Grip);

class Space : public support::AppTest {
 protected:
  void EnterCanvas(const std::string& children) {
    EnterScene("- {name: Canvas, components: {Canvas: {}}, children: [" + children + "]}");
    Frames();
    Probe::Take();
  }
  // An empty string stands for no hit, so the scenes give a name to whatever may be hit.
  std::string HitAt(Vec2 place) {
    const Object* hit = HitTest(WorldToScreen(place)).object;
    return hit ? hit->name : "";
  }
};

TEST_F(Space, ARectHasItsWorldPlaceAtOnceOnEveryScreen) {
  for (const Vec2 size : {Vec2(2048, 1536), Vec2(2800, 1260)}) {
    screen.size = size;
    EnterScene(R"(
- name: Canvas
  components: {Canvas: {}}
  children: [{name: Corner, anchor: top-right, position: [-108, -108]}])");
    // The screen is 10 world units high and 108 canvas units make one of them. The corner is thus
    // at 5 times the aspect ratio, less 1: 5.67 at 2048 by 1536. No frame has run since the scene
    // was entered, so the place cannot wait for a layout pass.
    EXPECT_NEAR(Named("Corner").WorldPosition().x, 5 * size.x / size.y - 1, 1e-4);
    EXPECT_NEAR(Named("Corner").WorldPosition().y, 4, 1e-4);
  }
}

TEST_F(Space, AFlatScaleBreaksNeitherHitsNorReparenting) {
  EnterCanvas(R"({name: Flat, position: [108, 0], rotation: 90, scale: [2, 2, 0], children: [
                   {name: Item, position: [54, 0], size: 20, components: {TouchArea: {}}}]},
                 {name: Gone, scale: 0})");
  // Flat is at (1, 0). Its quarter turn points the item's 54 upwards and its scale doubles them to
  // 108, one world unit, which leads to (1, 1). The z scale of 0 must not spoil this, although it
  // leaves the whole matrix without an inverse.
  EXPECT_EQ(HitAt({1, 1}), "Item");
  Object& item = Named("Item");
  item.SetParent(&Named("Canvas"));
  EXPECT_NEAR(glm::distance(Vec2(item.anchoredPosition), Vec2(108, 108)), 0, 1e-3);
  EXPECT_NEAR(item.scale.x, 2, 1e-4);
  EXPECT_EQ(item.rotation, 90);
  // Under a scale of 0 no local position can give back the old world place, so the test asks for
  // the unchanged 108 instead of infinity or NaN.
  item.SetParent(&Named("Gone"));
  EXPECT_NEAR(item.anchoredPosition.x, 108, 1e-3) << "a place that cannot be kept stays a number";
}

TEST_F(Space, SortingGroupsAndClipsDecideWhatIsSeenAndHit) {
  EnterCanvas(R"(
      {name: Lifted, size: 100, components: {Canvas: {overrideSorting: true, sortingOrder: 1},
                                             Image: {color: [1, 1, 1, 0], takesTouches: true}}},
      {name: Window, size: 432, components: {Clip: {}, CanvasGroup: {alpha: 0.5}}, children: [
         {name: Large, size: 1000, components: {CanvasGroup: {alpha: 0.5}, Image: {takesTouches: true}}}]})");
  // Lifted is the earlier child, but its sorting order puts it above Window. Being fully
  // transparent does not keep it from taking touches.
  EXPECT_EQ(HitAt({0, 0}), "Lifted");
  // Window reaches 216 canvas units from the middle, which is 2 world units. Large extends
  // further, but beyond that edge the clip takes it away from touches as well.
  EXPECT_EQ(HitAt({1.9f, 0}), "Large");
  EXPECT_EQ(HitAt({2.1f, 0}), "");
  // The one batch is Large: the transparent picture is not drawn.
  ASSERT_EQ(screen.lastFrame.batches.size(), 1);
  EXPECT_NEAR(screen.lastFrame.batches[0].clip.Size().x, 432, 0.1);
  // The two groups multiply to 0.25, and 0.25 of 255 rounds to 64. The colour channels carry the
  // alpha too, so they are 64 as well.
  EXPECT_THAT(screen.lastFrame.vertices[0].tint, ElementsAre(64, 64, 64, 64));
}

TEST_F(Space, EventsGoToTheNearestHandlerAndStayWithWhatWasPressed) {
  EnterCanvas(R"({name: Panel, components: {Finger: {}}, children: [
                   {name: Face, size: 432, components: {TouchArea: {}}}]})");
  struct Listener : Probe, PressHandler {
    void OnPointerPressed(const PointerEvent&) override { Note("also pressed"); }
  };
  Named("Panel").Add<Listener>();
  Frames();
  Probe::Take();
  Press({0, 0});
  MoveTo({0.02f, 0});
  Press({4, 4}, 1);
  MoveTo({3, 3}, 1);
  Release({3, 3}, 1);
  EXPECT_THAT(Probe::Take(), ElementsAre("Panel.press", "Panel.also pressed"))
      << "no drag yet, and one finger only";
  // Still over Face, so the release also clicks. The drag comes first, since the finger has now
  // moved far enough.
  Release({1, 0});
  EXPECT_THAT(Probe::Take(),
              ElementsAre("Panel.drag", "Panel.release", "Panel.click", "Panel.end"));
  Press({0, 0});
  // Off Face, so there is no click, but drag, release and end still go to the panel that was
  // pressed.
  Release({5, 0});
  EXPECT_THAT(Probe::Take(), ElementsAre("Panel.press", "Panel.also pressed", "Panel.drag",
                                         "Panel.release", "Panel.end"));
}

TEST_F(Space, ACollidersFingerIsReleasedByTheBackgroundAndOnlyAModalCanvasCoversIt) {
  EnterCanvas(R"({name: Item, components: {Collider: {}, Grip: {}}},
                 {name: Cover, size: 500, components: {Canvas: {}, TouchArea: {}}})");
  Press({0, 0});
  // The background gives the collider its release. Frames then stand still, and the finger that
  // lifts after the return must not cause a second release.
  Send(Kind::Background);
  const auto frame = FrameNumber();
  Frames(5);
  EXPECT_EQ(FrameNumber(), frame);
  Send(Kind::Foreground);
  Release({0, 0});
  EXPECT_THAT(Probe::Take(), ElementsAre("Item.press", "Item.hold", "Item.release"));

  // Until now Cover lay over the item without stopping the press; as a modal canvas it does.
  Named("Cover").Get<Canvas>().modal = true;
  Tap(Named("Item"));
  EXPECT_THAT(Probe::Take(), IsEmpty());
}

}  // namespace
}  // namespace engine
