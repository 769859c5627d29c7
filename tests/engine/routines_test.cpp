/*
 * Pins down when coroutines, delayed destruction and tweens advance within a frame, and what ends
 * them. The fixture lets its scene start and clears the notes, so a and b are quiet when a test
 * begins. Tests then spawn tasks or tweens, move time on with Frames or Run and read the order
 * from Probe::Take. Where the numbers matter, frameSeconds sets the length of a frame first.
 */
#include "engine/tween/tweens.h"
#include "probe.h"

namespace engine {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

class Routines : public support::AppTest {
 protected:
  Routines() {
    EnterScene(
        "- {name: A, components: {Probe: {}}}\n- {name: B, components: {Probe: {other: A}}}");
    Frames();
    Probe::Take();
    a = Named("A").Find<Probe>();
    b = Named("B").Find<Probe>();
  }

  // what is taken by value because the coroutine goes on after the caller's expression has ended,
  // when a reference to a temporary would dangle.
  static Task<> NoteAfter(Probe* probe, int milliseconds, std::string what,
                          CancellationToken token = CancellationToken()) {
    co_await Milliseconds(milliseconds, token);
    probe->Note(what);
  }
  Callback Noting(const std::string& what) {
    return a->Bind([this, what] { a->Note(what); });
  }

  Probe* a;
  Probe* b;
};

/// Also notes the two steps of a frame that come after the tweens.
class Stages : public Probe {
  void OnAnimate(float) override { Note("animate"); }
  void OnLayout() override { Note("layout"); }
};

TEST_F(Routines, AFrameRunsItsStepsInOrder) {
  AddFile("scenes/Next.yaml", "children: [{name: N, components: {Probe: {}}}]");
  // The probe comes in as a parameter, which the coroutine keeps; a capture would live in the
  // lambda instead.
  const auto atEndOfFrame = [](Probe* probe) -> Task<> {
    co_await EndOfFrame();
    probe->Note("end of frame");
  };
  Object& late = Object::Create("C");
  late.Add<Stages>();
  EXPECT_THAT(Probe::Take(), ElementsAre("C.create", "C.enable"));
  a->Spawn(atEndOfFrame(a));
  TweenScale(a->object(), 2, 0).OnComplete(Noting("tween"));
  a->Spawn(NoteAfter(a, 50, "wait"));
  a->Spawn(NoteAfter(a, 150, "not yet"));
  Destroy(b->object(), 0.1f);
  // However far the clock jumps, the frame counts 0.1 seconds: enough for the 50 ms wait and the
  // delayed Destroy, too little for the 150 ms wait.
  clock.Advance(5);
  // Both requests are made in the update but take effect last: C still gets its layout, and N is
  // created only after A is destroyed.
  a->eachFrame = [this, &late] {
    a->Note("update");
    Destroy(late);
    RequestScene("Next");
  };
  Frames();
  EXPECT_FLOAT_EQ(FrameTime(), 0.1f);
  EXPECT_THAT(Probe::Take(),
              ElementsAre("C.start", "A.update", "B.disable", "B.destroy", "A.wait", "A.tween",
                          "C.animate", "A.end of frame", "C.layout", "C.disable", "C.destroy",
                          "A.disable", "A.destroy", "N.create", "N.enable"));
}

TEST_F(Routines, InOneSlowFrameWhatWasDueToGoIsGoneBeforeAWaitLooks) {
  // One frame reaches neither time; two make 0.16 seconds and pass both 0.1 and 0.15 within the
  // same frame.
  frameSeconds = 0.08f;
  a->Spawn(NoteAfter(a, 150, "looks"));
  Destroy(b->object(), 0.1f);
  Frames(2);
  EXPECT_THAT(Probe::Take(), ElementsAre("B.disable", "B.destroy", "A.looks"));
}

TEST_F(Routines, AWaitNeitherCountsNorResumesInTheFrameThatBeganIt) {
  frameSeconds = 0.05f;
  a->eachFrame = [this, once = true]() mutable {
    if (!std::exchange(once, false)) return;
    a->Spawn(NoteAfter(a, 0, "none"));
    // The 50 ms of the frame that starts it do not count, so 100 ms take the two frames after it.
    a->Spawn(NoteAfter(a, 100, "two frames"));
  };
  Frames();
  EXPECT_THAT(Probe::Take(), IsEmpty());
  Frames();
  EXPECT_THAT(Probe::Take(), ElementsAre("A.none"));
  Frames();
  EXPECT_THAT(Probe::Take(), ElementsAre("A.two frames"));
}

TEST_F(Routines, OnlyATiedOrCancelledOneStopsAndTheOtherKeepsItsOwnerInMemory) {
  CancellationSource source;
  a->StartRoutine(NoteAfter(a, 100, "tied"));
  a->Spawn(NoteAfter(a, 100, "cancelled", source.Token()));
  a->Spawn(NoteAfter(a, 100, "free"));
  source.Cancel();
  // Switching a off and destroying it must not stop the free routine, which still calls Note on
  // the probe afterwards and so needs it in memory. Switching a on again does not bring the tied
  // one back.
  a->object().SetActive(false);
  a->object().SetActive(true);
  Destroy(a->object());
  Frames();
  Probe::Take();
  Run(0.2f);
  EXPECT_THAT(Probe::Take(), ElementsAre("A.free"));
}

TEST_F(Routines, AwaitingWhatIsCompleteGoesOnAtOnceAndWhenAllWaitsForTheSlowest) {
  const auto steps = [](Probe* probe) -> Task<> {
    const auto seven = []() -> Task<int> { co_return 7; };
    probe->Note(std::to_string(co_await seven()));
    std::vector<Task<>> tasks;
    tasks.push_back(NoteAfter(probe, 200, "slow"));
    // The waits overlap: one after the other they would take 300 ms, more than the 0.25 seconds
    // run below.
    tasks.push_back(NoteAfter(probe, 100, "quick"));
    co_await WhenAll(std::move(tasks));
    probe->Note("all");
  };
  a->Spawn(steps(a));
  // No frame has run yet, so the first await did not suspend.
  EXPECT_THAT(Probe::Take(), ElementsAre("A.7"));
  Run(0.25f);
  EXPECT_THAT(Probe::Take(), ElementsAre("A.quick", "A.slow", "A.all"));
}

TEST_F(Routines, ADeadReferenceIsAnErrorUnlessTheRoutineHasOutlivedItsScene) {
  const auto touchOther = [](Probe* probe, int milliseconds) -> Task<> {
    co_await Milliseconds(milliseconds);
    probe->other->Note("touched");
  };
  // The first wakes while its scene stands, and its dead reference is reported. The second wakes
  // after 500 ms, when another scene has taken over, and ends without an error.
  b->Spawn(touchOther(b, 50));
  b->Spawn(touchOther(b, 500));
  Destroy(a->object());
  Run(0.1f);
  EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("destroyed")));
  EnterScene("- {name: Elsewhere}");
  Run(0.5f);
  EXPECT_THAT(TakeErrors(), IsEmpty());
}

using Tweens = Routines;

TEST_F(Tweens, JumpingToTheStartAndTweeningToTheEndWorksInOneCall) {
  frameSeconds = 0.05f;
  // Neither tween moves anything inside the call. In the first frame the jump to 100 comes first;
  // then half of the 0.1 seconds, eased out, gives 1 - 0.5 * 0.5 = 0.75, and 100 + 0.75 * 100 =
  // 175.
  TweenAnchoredX(a->object(), 100, 0);
  TweenAnchoredX(a->object(), 200, 0.1f);
  EXPECT_EQ(a->object().anchoredPosition.x, 0);
  Frames();
  EXPECT_NEAR(a->object().anchoredPosition.x, 175, 0.01) << "out-quad, from the value it found";
  Frames();
  EXPECT_EQ(a->object().anchoredPosition.x, 200);
}

TEST_F(Tweens, DieWithTheirTargetAndCallbacksMayStartAndKillThem) {
  TweenScale(b->object(), 2, 0.1f).OnComplete(Noting("destroyed"));
  Destroy(b->object());
  Tween victim;
  // Captures victim by reference, as it is assigned only further down. Both tweens are due in the
  // same frame, and the kill comes before victim's own callback.
  TweenScale(a->object(), 2, 0.1f).OnComplete(a->Bind([&] {
    victim.Kill();
    TweenRotation(a->object(), 350, 0.1f).OnComplete(Noting("chained"));
  }));
  victim = TweenAnchoredY(a->object(), 1, 0.1f).OnComplete(Noting("killed"));
  Frames();
  Probe::Take();
  Run(0.15f);
  // From 0 the short way leads down to -10, so the wrapped angle is already between 350 and 356;
  // the long way would get there only at its end.
  EXPECT_NEAR(WrapDegrees(a->object().rotation), 353, 3) << "the shorter way round";
  Run(0.1f);
  EXPECT_THAT(Probe::Take(), ElementsAre("A.chained"));
}

TEST_F(Tweens, ASequenceCarriesTimeFromStepToStepAndRepeats) {
  frameSeconds = 0.075f;
  Object& object = a->object();
  Tween::Sequence(object)
      .Append(TweenAnchoredX(object, 100, 0.1f).SetEase(Ease::Linear))
      .Append(TweenAnchoredX(object, 0, 0.1f).SetEase(Ease::Linear))
      .SetLoops(2)
      .OnComplete(Noting("done"));
  // A round takes 0.2 seconds. The third frame stands at 0.225, which is 0.025 into the second
  // round, so x is 25; the sixth passes 0.4 and ends at 0.
  for (const float x : {75, 50, 25, 100, 25, 0}) {
    EXPECT_THAT(*Probe::notes, IsEmpty());
    Frames();
    EXPECT_NEAR(object.anchoredPosition.x, x, 0.1);
  }
  EXPECT_THAT(Probe::Take(), ElementsAre("A.done"));
}

}  // namespace
}  // namespace engine
