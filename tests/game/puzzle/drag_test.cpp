/*
 * Drags an item through a small scene and checks which handler calls follow, where the item comes
 * to rest and which parent it has. A recording handler writes its calls into one static string and
 * passes the drag events on to the static events of its base class, which the tests also raise by
 * hand. The later tests run shakes, pulses, arcs and turns directly, with the scene's
 * ZOrderHandler as their owner. Each test builds the scene with Enter before it looks up an object
 * by name.
 */
#include "activity_test.h"
#include "game/puzzle/move_utility.h"
#include "game/puzzle/z_order_handler.h"

namespace {

class RecordingHandler : public BaseHandler {
 public:
  void OnStartDrag(Object& caller) override { Note("start", &ActionGetOnStartDrag, &caller); }
  void OnEndDrag(Object& caller) override { Note("end", &ActionGetOnEndDrag, &caller); }
  void OnLateEndDrag(Object& caller) override { Note("late", &ActionGetOnLateEndDrag, &caller); }
  bool Interaction(Object&, Object&) override { return Note("right"); }
  bool BadInteraction(Object&) override { return Note("wrong"); }
  bool SilentBadInteraction(Object&) override { return Note("silent"); }

  static inline Static<std::string> calls;

 private:
  // Raises the event, if there is one, before it adds the call's name. The result is always true,
  // which the three interaction methods return as their answer and the drag methods ignore.
  static bool Note(const char* call, Event<Object&>* event = nullptr, Object* caller = nullptr) {
    if (event) (*event)(*caller);
    calls->append(calls->empty() ? "" : " ").append(call);
    return true;
  }
};
LUMO_COMPONENT(RecordingHandler);

class Dragging : public ActivityTest {
 protected:
  /// The item rests at (-4, 0) in the world, its target at (4, 0). The snap radius is 0.8.
  void Enter(const std::string& fields = "") {
    // The record is static and outlives a scene, so a test that enters several times would
    // otherwise see the calls of earlier rounds.
    RecordingHandler::calls = "";
    // A world unit is 108 canvas units here, so 432 becomes 4. The extra fields land at the end of
    // the component's map; with none, the trailing comma that remains is valid YAML.
    EnterScene(R"(
- name: Canvas
  components: {Canvas: {}}
  children:
  - {name: Target, position: [432, 0]}
  - {name: Left, position: [0, 432], components: {Collider: {radius: 10}, TagComponent: {tag: left}}}
  - {name: Right, position: [0, -432], components: {Collider: {radius: 10}, TagComponent: {tag: right}}}
  - {name: Top, components: {ZOrderHandler: {}}}
  - {name: Templates, active: false, children: [{name: Handler, components: {RecordingHandler: {}}}]}
  - name: Home
    position: [-432, 0]
    children:
    - name: Item
      size: 100
      components:
        Collider: {}
        DragAndDropComponent: {HandlerTemplate: Handler, target: Target, )" +
               fields + "}");
  }
  static float Off(Vec2 place) { return glm::distance(Place(Named("Item")), place); }
};

TEST_F(Dragging, TheHandlerHearsEachKindOfDropInItsOrder) {
  // The first two drops differ only in y: 0.75 off the target is right and 0.85 is wrong. With a
  // tag the marked colliders decide instead: near Left is right, near Right is wrong, and a drop
  // on Target itself, where no tag is, stays silent. A right drop near Left still ends at the
  // target, x = 4. Note that "late" comes before "right" and "silent" but after "wrong".
  const struct {
    std::string fields;
    Vec2 drop;
    std::string calls;
    float restsAt;
  } cases[] = {{"", {3.2f, 0.75f}, "start end late right", 4},
               {"", {3.2f, 0.85f}, "start end wrong late", -4},
               {"hasAnimForBadInteraction: true", {0, 0}, "start end wrong late", -4},
               {"", {-3, 0.5f}, "start end late silent", -4},
               {"autopilot: true", {7, 0}, "start end late right", 4},
               {"screenRatioError: false, tag: left", {0, 3}, "start end late right", 4},
               {"screenRatioError: false, tag: left", {0, -3}, "start end wrong late", -4},
               {"screenRatioError: false, tag: left", {4, 0}, "start end late silent", -4}};
  for (const auto& each : cases) {
    Enter(each.fields);
    Drag({-4, 0}, each.drop);
    Run(1);
    EXPECT_EQ(*RecordingHandler::calls, each.calls) << each.fields << " at " << each.drop.x;
    EXPECT_LT(Off({each.restsAt, 0}), 1e-3);
    EXPECT_EQ(Named("Item").Parent()->name, "Home");
  }
}

TEST_F(Dragging, AHeldItemStaysUnderTheFingerOnEveryScreen) {
  for (const Vec2 size : {Vec2(2048, 1536), Vec2(1280, 720), Vec2(2800, 1260)}) {
    screen.size = size;
    Enter();
    // The finger takes the item (0.5, 0.25) off its centre, and this offset must stay: with the
    // finger at (1.5, 2.25) the centre is at (1, 2).
    Press({-3.5f, 0.25f});
    MoveTo({1.5f, 2.25f});
    Run(0.3f);
    EXPECT_LT(Off({1, 2}), 0.01);
    EXPECT_EQ(Named("Item").Parent()->name, "Top");
    Release({1.5f, 2.25f});
  }
}

TEST_F(Dragging, AReturningItemCanBeCaughtButOneFlyingToItsTargetCannot) {
  Enter();
  Drag({-4, 0}, {0, 0});
  Run(0.2f);
  // Catches the item in mid-return. The "late" of the first drop is therefore heard only after the
  // second "start".
  Drag(Place(Named("Item")), {3, 0});
  Run(0.1f);
  // The item is now flying to its target, so this tap must add nothing to the record.
  Tap(Named("Item"));
  Run(1);
  EXPECT_EQ(*RecordingHandler::calls, "start end wrong start late end late right");
}

TEST_F(Dragging, TheHolderOwnsAnItemOnlyUntilItIsBackInItsParent) {
  Enter();
  Object& item = Named("Item");
  Object& home = Named("Home");
  Drag({-4, 0}, {0, 0});
  Run(0.1f);
  // Moves the parent up by one world unit during the return flight, so the item has to end at y =
  // 1 and not where it was lifted.
  home.anchoredPosition.y += 108;
  Run(1);
  EXPECT_LT(Off({-4, 1}), 1e-3) << "a returning item homes in on its moving parent";
  EXPECT_EQ(item.Parent(), &home);

  // Home again, the item is the game's: a placed piece, say, that has found another parent.
  item.SetParent(&Named("Target"));
  // Raises both events as a handler would, though no drag is under way. The item must stay with
  // the parent that it was given meanwhile.
  BaseHandler::ActionGetOnEndDrag(item);
  BaseHandler::ActionGetOnLateEndDrag(item);
  Run(0.1f);
  EXPECT_EQ(item.Parent()->name, "Target");

  // Nor does one that it never lifted trouble it.
  BaseHandler::ActionGetOnEndDrag(home);
  BaseHandler::ActionGetOnLateEndDrag(home);
  Run(0.1f);
  EXPECT_EQ(home.Parent()->name, "Canvas");
}

TEST_F(Dragging, AShakeIgnoresAnotherAndCallsBackOnce) {
  Enter();
  AnimationUtility utility(&The<ZOrderHandler>());
  int done = 0;
  const auto shake = [&] {
    utility.WrongAnswer(TypeOfWrongAnswer::Slide, Named("Target"), 50, 0.1f, 2,
                        Unowned([&] { ++done; }));
  };
  shake();
  // Comes while the first shake still runs. It is dropped together with its callback, so the count
  // ends at 1 and not at 2.
  shake();
  Run(0.35f);
  EXPECT_EQ(done, 0);
  Run(0.5f);
  EXPECT_EQ(done, 1);
  // Compared exactly, because a shake that left even a small offset behind would add up over many
  // wrong answers.
  EXPECT_EQ(Named("Target").anchoredPosition.x, 432);
  // With the first shake over, the same object can be shaken again.
  shake();
  Run(0.5f);
  EXPECT_EQ(done, 2);
}

TEST_F(Dragging, APulseLoopEndsWithItsItemsDragComponent) {
  Enter();
  AnimationUtility utility(&The<ZOrderHandler>());
  auto& drag = The<DragAndDropComponent>();
  drag.canBlinks = true;
  utility.BlinkTask(AnimationUtility::Pulse::Element, Named("Item"), drag, 0.1f, 500, {});
  Run(0.58f);
  EXPECT_NEAR(Named("Item").sizeDelta.x, 110, 1);
  // Stops the loop in mid-pulse, when the item is about 110 wide. It must get back its exact size
  // of 100 instead of keeping the swollen one.
  Destroy(drag);
  Run(0.5f);
  EXPECT_EQ(Named("Item").sizeDelta.x, 100);
}

TEST_F(Dragging, AnArcPassesItsLiftedPointAndATurnEndsExactly) {
  Enter();
  auto& owner = The<ZOrderHandler>();
  AnimationUtility utility(&owner);
  Object& target = Named("Target");
  utility.ArcMovement(target, Vec3(0), 200, 1);
  // The lambda captures nothing and takes the object as a parameter. Parameters are copied into
  // the coroutine's frame, while captures would be gone with the temporary lambda once this
  // statement ends and the task still runs.
  owner.Spawn([](Ref<Object> whom) -> Task<> {
    const glm::quat none(1, 0, 0, 0), quarter(Vec3(0, 0, glm::radians(90.0f)));
    co_await MoveUtility::Rotate(whom, none, quarter);
  }(target));
  Run(0.5f);
  // Halfway in time the arc is halfway between 432 and 0, at 216, and at its full lift of 200.
  EXPECT_LT(glm::distance(target.anchoredPosition, Vec3(216, 200, 0)), 1);
  Run(0.5f);
  EXPECT_EQ(target.anchoredPosition, Vec3(0));
  EXPECT_NEAR(target.rotation, 90, 0.01);
}

}  // namespace
