/*
 * Plays animations on a doll described in YAML and checks its bones, its slots and the reports its
 * listeners get. A test starts from a scene with one Doll, puts animations on numbered tracks, and
 * lets time pass either in app frames with Run and Frames or by stepping the animation state
 * directly with Pass. Watch gathers completes and ends in one shared list, so their order can be
 * compared. Later tests swap in other data to check retiming, error messages, art sheets and the
 * characters found among the resources.
 */
#include "engine/assets/resources.h"
#include "engine/skeleton/ui_skeleton.h"
#include "support/app_test.h"

namespace {

using namespace engine;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::ThrowsMessage;

// A key is a time followed by its values and, where given, a curve. slide states no length and
// lasts 1 second, up to its last key; it has no move key at 0, so the body sets off from its setup
// place. A single key at 0, as in lift, holds for the whole length.
constexpr char kDoll[] = R"(extends: shared/rig
art: packs/pirate/character
animations:
  still: {length: 1}
  slide: {body.move: [1: 100 0 linear], events: [0: sound go, 0.5: half, 1: sound far away]}
  lift: {body.move: [0: 0 50], length: 1}
  nod: {head.move: [0: 0 -10], length: 1}
  peek: {from: nod, letGo: true}
  wink: {eyes.show: [0.5: closed], shadow.alpha: [0: 0.25], length: 1}
)";

class Skeletons : public support::AppTest {
 protected:
  Skeletons() { Show("{skeleton: doll}"); }

  // The doll is added before the scene that names it. A test may call this again to replace the
  // scene with one whose UiSkeleton has other fields.
  void Show(const std::string& fields) {
    AddFile("doll.yaml", kDoll);
    EnterScene("- {name: Doll, components: {Canvas: {}, UiSkeleton: " + fields + "}}");
  }
  UiSkeleton& Doll() { return Named("Doll").Get<UiSkeleton>(); }
  Slot& SlotNamed(const char* name) { return *Doll().GetSkeleton().FindSlot(name); }
  // A bone's place includes what its parents do: with the body moved by 100 and the head by -10,
  // the head is at (100, -10).
  Vec2 Moved(const char* bone) { return Doll().GetSkeleton().BonePlace(bone).origin; }
  // Steps the animation state without running app frames, so a test can choose the exact size of a
  // step.
  void Pass(float seconds) { Doll().State().Update(seconds); }

  std::shared_ptr<TrackEntry> Watch(int track, const std::string& name, bool loop = false) {
    auto entry = Doll().Play(track, name, loop);
    // The name is captured by value, because the listener may fire after the caller's string is
    // gone; the fixture is captured by pointer and has to outlive the entry's reports.
    entry->OnComplete(Unowned([this, name] { heard.push_back(name + " complete"); }));
    entry->OnEnd(Unowned([this, name] { heard.push_back(name + " end"); }));
    return entry;
  }

  std::vector<std::string> heard;
};

TEST_F(Skeletons, ALoopReportsItsEventsAndCompletesEveryRoundEvenInOneStep) {
  Watch(0, "slide", true);
  Doll().State().OnEvent(Unowned([this](TrackEntry&, const AnimationEvent& event) {
    heard.push_back(event.name + ":" + event.text);
  }));
  Pass(0.5f);
  // Goes from 0.5 to 2.25 seconds and so passes the end of two rounds in one step. The remaining
  // 0.25 of the third round puts the body at 25 of 100.
  Pass(1.75f);
  EXPECT_THAT(heard, ElementsAre("sound:go", "half:", "sound:far away", "slide complete",  //
                                 "sound:go", "half:", "sound:far away", "slide complete",  //
                                 "sound:go"));
  EXPECT_EQ(Moved("body"), Vec2(25, 0));
}

TEST_F(Skeletons, AOneShotHoldsItsLastPoseAndEndsOnceWhenReplacedFinishedOrNot) {
  Watch(0, "slide");
  Run(3);
  EXPECT_EQ(Moved("body"), Vec2(100, 0));
  EXPECT_THAT(heard, ElementsAre("slide complete"));
  Watch(0, "lift");
  // Stops 0.05 second short of lift's end, which is less than a cross-fade takes. No complete may
  // slip out while lift fades, so its single report is the end.
  Run(0.95f);
  Doll().Play(0, "still", true);
  Run(2);
  EXPECT_THAT(heard, ElementsAre("slide complete", "slide end", "lift end"));
}

TEST_F(Skeletons, AListenerMaySetAnAnimationAndUpdateByZeroWithoutAnythingLostOrToldTwice) {
  const auto entry = Watch(0, "slide");
  entry->OnComplete(Unowned([this] {
    Watch(0, "lift", true);
    // Enters Update again from inside a listener that an outer Update is still calling. The
    // listener added below must nevertheless be called, and slide's end must be told once.
    Pass(0);
  }));
  entry->OnComplete(Unowned([this] { heard.push_back("last listener"); }));
  // slide completes after 1 second, which leaves lift half of its own second. That is too short
  // for a complete, so the list holds slide's reports alone.
  Run(1.5f);
  EXPECT_THAT(heard, ElementsAre("slide complete", "last listener", "slide end"));
  EXPECT_EQ(Moved("body"), Vec2(0, 50));
}

TEST_F(Skeletons, AChangeCrossFadesAndWhatIsNoLongerKeyedReturnsToRest) {
  Doll().Play(0, "lift", true);
  Frames();
  Doll().Play(0, "still", true);
  // No time has passed since the change, so the pose is still entirely that of lift.
  EXPECT_EQ(Moved("body").y, 50);
  // About half of the cross-fade: lift's 50 has come down to 25 on its way to the setup's 0.
  Pass(0.06f);
  EXPECT_NEAR(Moved("body").y, 25, 0.1);
  // nod moves the head alone. The body has to go on from the mixed 25, not from lift's 50 or from
  // 0.
  Doll().Play(0, "nod", true);
  EXPECT_NEAR(Moved("body").y, 25, 0.1) << "a change during a fade must not jump";
  Pass(0.2f);
  EXPECT_EQ(Moved("body").y, 0);
}

TEST_F(Skeletons, AHigherTrackTouchesOnlyWhatItKeysAndStaysUnlessItLetsGo) {
  Doll().Play(2, "nod", false);
  Doll().Play(0, "slide", false);
  Run(2);
  // The 100 comes from slide by way of the body and the -10 from nod, which has played out by now
  // but still holds track 2.
  EXPECT_EQ(Moved("head"), Vec2(100, -10));
  Doll().Play(1, "lift", false);
  // peek is nod with letGo, so its track empties once it has played out: the head loses its -10,
  // and an end follows the complete without a replacement. What remains is lift on track 1, which
  // overrides the body move that slide still holds on track 0.
  Watch(2, "peek");
  Run(2);
  EXPECT_EQ(Moved("head"), Vec2(0, 50));
  EXPECT_EQ(Doll().State().Current(2), nullptr);
  EXPECT_THAT(heard, ElementsAre("peek complete", "peek end"));
}

TEST_F(Skeletons, WhatCodeSetsStaysUntilKeyedAndThenReturnsToTheSetup) {
  SlotNamed("eyes").SetAttachment("eyes-wide");
  SlotNamed("shadow").SetAlpha(0);
  // slide keys neither the eyes nor the shadow, so what was set by code survives it.
  Doll().Play(0, "slide", false);
  Run(2);
  EXPECT_EQ(SlotNamed("shadow").Alpha(), 0);
  Doll().Play(0, "wink", false);
  // The shadow is keyed from 0 and changes at once, while the key for the eyes comes at 0.5. After
  // 0.4 second they are therefore still wide, and after 0.8 they are closed.
  Run(0.4f);
  EXPECT_EQ(SlotNamed("eyes").Attachment(), "eyes-wide");
  EXPECT_EQ(SlotNamed("shadow").Alpha(), 0.25f);
  Run(0.4f);
  EXPECT_EQ(SlotNamed("eyes").Attachment(), "eyes-closed");
  // still keys neither slot, so both return to the setup and not to the values that code had set
  // before wink.
  Doll().Play(0, "still", false);
  Run(0.4f);
  EXPECT_EQ(SlotNamed("eyes").Attachment(), "eyes-open");
  EXPECT_EQ(SlotNamed("shadow").Alpha(), 1);
}

TEST_F(Skeletons, AnEntryCanBeWoundBackByHandWithoutAReport) {
  const auto entry = Watch(0, "slide");
  // Keeps frames from moving the entry on, so a time set by hand stays. Apply then poses the doll
  // for that time without advancing it, even from the end back to the start.
  entry->timeScale = 0;
  for (const float time : {1.0f, 0.5f, 0.0f}) {
    entry->time = time;
    Doll().State().Apply();
    EXPECT_EQ(Moved("body").x, time * 100);
    Frames(2);
    EXPECT_EQ(Moved("body").x, time * 100);
  }
  EXPECT_THAT(heard, ElementsAre());
}

TEST_F(Skeletons, ADisabledOneIsNotDrawnAndStartsItsAnimationWhenEnabled) {
  Show("{skeleton: doll, animation: slide, loop: false, enabled: false}");
  Run(2);
  EXPECT_TRUE(screen.lastFrame.vertices.empty());
  Doll().SetEnabled(true);
  // The animation begins on enabling: the 2 disabled seconds do not count, and half a second gives
  // 50 of 100.
  Run(0.5f);
  EXPECT_FALSE(screen.lastFrame.vertices.empty());
  EXPECT_NEAR(Moved("body").x, 50, 0.1);
}

TEST_F(Skeletons, ADestroyedOneLetsGoOfWhatItsListenersHold) {
  const std::weak_ptr<Component> memory = Doll().Held();
  const auto entry = Doll().Play(0, "slide", true);
  // The test itself still holds the entry when memory is checked, so the component can expire only
  // if the listener bound to it does not keep it alive. The end must not be reported to a doll
  // that is being destroyed either.
  entry->OnEnd(Doll().Bind([] { ADD_FAILURE(); }));
  Destroy(Named("Doll"));
  Frames(2);
  EXPECT_TRUE(memory.expired());
}

TEST_F(Skeletons, FeetStayPlantedUnderSwayingHipsAndTheShadowShrinksUnderAJump) {
  const Skeleton& skeleton = Doll().GetSkeleton();
  Doll().Play(0, "dance-twist", false);
  Run(0.9f);
  // Makes sure that the hips are well away from rest, since planted feet would prove nothing under
  // hips that stand still.
  EXPECT_GT(glm::length(Moved("hips")), 10);
  // Two points of the sole are checked, so a leg that turns about one of them is noticed too.
  for (const Vec2 sole : {Vec2(-100, 0), Vec2(-20, 0)}) {
    EXPECT_NEAR((skeleton.BonePlace("leg-left") * sole).y, 0, 0.01);
  }
  Doll().Play(0, "lift", false);
  Frames(10);
  EXPECT_EQ(Moved("shadow"), Vec2(0));
  // The x part of the bone's x axis is its width factor: the shadow stays in place under the
  // lifted body but gets narrower.
  EXPECT_LT(skeleton.BonePlace("shadow").x.x, 0.9f);
}

TEST_F(Skeletons, AFollowingBoneSwingsBehindAndSettles) {
  // The y part of the bone's x axis is 0 when the bone is not turned, and its sign tells the
  // direction of the tilt.
  const auto tilt = [this] { return Doll().GetSkeleton().BonePlace("back").x.y; };
  Doll().Play(0, "slide", false);
  Run(0.15f);
  EXPECT_LT(tilt(), -0.01f) << "a cape trails to the left of a body that sets off to the right";
  Run(3);
  EXPECT_NEAR(tilt(), 0, 0.001);
}

TEST_F(Skeletons, AMoveCanBeRetimedMirroredAddedToOrReplaced) {
  AddFile("twin.yaml", R"(extends: doll
speed: 2
library:
  point: {arm-right.move: [0.5: 10 20 linear, 1: 0 0 linear, repeat], length: 4, ear.show: [0: big]}
animations:
  point: {speed: 2}
  other: {from: point, mirror: true, head.move: [4: 0 8 linear]}
  tap1: {head.move: [3: 0 1]}
)");
  Doll().SetData(Load<SkeletonData>("twin"));
  // The 4 seconds of point are divided by its own speed of 2 and by the file's speed of 2, which
  // gives 1. tap1 keeps the 3 seconds of its key.
  EXPECT_EQ(Doll().Duration("point"), 1);
  EXPECT_EQ(Doll().Duration("tap1"), 3);
  Doll().Play(0, "other", false);
  // At four times the speed this is 2.5 seconds into the written keys. The arm's move repeats
  // every second, so it is at its 0.5 key, (10, 20), which the mirror turns into (-10, 20) for the
  // left arm. The head is 2.5/4 of the way to 8, which is 5.
  Pass(0.625f);
  EXPECT_EQ(Moved("arm-left"), Vec2(-10, 20));
  EXPECT_EQ(Moved("arm-right"), Vec2(0));
  EXPECT_EQ(Moved("head"), Vec2(0, 5));
}

TEST_F(Skeletons, FaultsAreNamedWithFileAndLine) {
  const std::pair<std::string, std::string> cases[] = {
      {"animations: {a: {nose.move: [1: 0 0]}}", "there is no bone nose"},
      {"animations: {a: {nose.show: [1: red]}}", "there is no slot nose"},
      {"animations: {a: {eyes.show: [1: red]}}", "slot eyes has no attachment red"},
      {"animations: {a: {head.move: [1: 5]}}", "this key takes 2 numbers"},
      {"animations: {a: {head.rotate: [1: 5 snappy]}}", "snappy is not one of"},
      {"animations: {a: {head.rotate: [1: 5, 1: 6]}}", "keys go in order of time"},
      {"animations: {a: {lenght: 1}}", "lenght is not one of"},
      {"animations: {a: {from: b}}", "there is no animation b"},
      {"animations: {a: {from: b}, b: {from: a}}", "a is made from itself"},
      {"bones: {nose: {follow: 3}}", "bone nose has neither"},
      {"bones: {body: {parent: body}}", "bone body hangs on itself"}};
  for (const auto& [text, message] : cases) {
    // The faulty text goes on the second line, after the extends line, which is why each message
    // has to begin with bad.yaml:2.
    AddFile("bad.yaml", "extends: doll\n" + text);
    EXPECT_THAT([] { Load<SkeletonData>("bad"); },
                ThrowsMessage<ContentError>(HasSubstr("bad.yaml:2: " + message)));
  }
  // An unknown animation name throws while the scene is entered and is also logged, with the place
  // in the scene file rather than in the doll's.
  EXPECT_THROW(Show("{skeleton: doll, animation: fly}"), std::runtime_error);
  EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("Test.yaml:3: doll has no animation fly")));
}

TEST_F(Skeletons, ArtBakedForThePlaceIsDrawnAndWhatItLacksComesFromTheWholeSheetOnce) {
  Show("{skeleton: doll, art: packs/pirate/character-card}");
  // Adds up a page once for each frame that lies on it, so the sum tells whether anything is
  // decoded, not how much memory is used. Loading the sheet here must not decode it, or the zero
  // expected below could not hold.
  const auto decoded = [](const std::string& sheet) {
    std::size_t bytes = 0;
    for (const Sprite& sprite : Load<Sheet>(sheet)->sprites) {
      for (const Sprite::Frame& frame : sprite.frames) bytes += frame.page->DecodedBytes();
    }
    return bytes;
  };
  Frames(2);
  EXPECT_GT(decoded("packs/pirate/character-card"), 0u);
  EXPECT_EQ(decoded("packs/pirate/character"), 0u);
  EXPECT_FALSE(Load<Sheet>("packs/pirate/character-card")->Find("eyes-puzzled"));
  // The slot's name and this one together make eyes-puzzled, the picture that the card has just
  // been shown to lack.
  Doll().GetSkeleton().SetAttachment("eyes", "puzzled");
  Frames(2);
  EXPECT_GT(decoded("packs/pirate/character"), 0u) << "what the card lacks is drawn all the same";
  // Draws the same missing picture again, to show that its error is logged once and not in each
  // frame.
  Frames(2);
  EXPECT_THAT(TakeErrors(),
              ElementsAre(HasSubstr("doll: eyes-puzzled is missing from the sheet that this place "
                                    "draws from")));
}

TEST_F(Skeletons, EveryCharacterSmilesAndBlinksWithoutFreezingItsFace) {
  int characters = 0;
  for (const std::string& file : TheResources().List()) {
    if (!file.ends_with("/character.sheet")) continue;
    SCOPED_TRACE(file);
    ++characters;
    // Takes the skeleton from the folder of the sheet: a/character.sheet leads to a/skeleton.
    Doll().SetData(Load<SkeletonData>(file.substr(0, file.rfind('/')) + "/skeleton"));
    Doll().Play(1, "smile", false);
    Doll().Play(3, "blinks", true);
    Run(7);
    Doll().Play(0, "wrong1", false);
    // The smile has been on track 1 and the blinks loop on track 3. Neither may keep hold of the
    // eyes, or the puzzled look from track 0 below them would not appear within the second.
    EXPECT_TRUE(RunUntil([&] { return SlotNamed("eyes").Attachment() == "eyes-puzzled"; }, 1));
    EXPECT_LT(Doll().Duration("fun2"), 2) << "the dress-up is left two seconds after it begins";
  }
  // Without this the test would pass if the list held no character at all.
  EXPECT_GT(characters, 0);
}

}  // namespace
