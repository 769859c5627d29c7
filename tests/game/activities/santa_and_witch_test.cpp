/*
 * Plays the minigames of the santa and witch packs by tapping, and checks the clips, pictures and
 * positions that follow. The shared fixture reads the offer afresh from the scene at each call.
 * The fixtures built on it find the right answer by comparing sprites, so the tests that play
 * whole turns need not know what a turn asks for. Those tests begin each turn with WaitForOffer,
 * so that taps come when the lock in TapComponent is free and the expected number of things is in
 * view.
 */
#include <set>

#include "activity_test.h"
#include "engine/ui/canvas.h"
#include "game/activities/santa/santa.h"
#include "game/activities/witch/witch_game.h"

namespace {

using testing::Contains;
using testing::SizeIs;

class LaneGameTest : public ActivityTest {
 protected:
  /// The things that stand in the lanes, in view.
  static std::set<std::string> OnOffer() {
    // A set keeps the names in sorted order, which makes the choice in TapAnotherThan repeatable,
    // but two things of the same name would count as one.
    std::set<std::string> names;
    for (const LaneTapAction* thing : FindAllInScene<LaneTapAction>()) {
      if (InView(thing->object())) names.insert(thing->object().name);
    }
    return names;
  }
  static bool InView(const Object& thing) {
    // Both limits have to hold: a lane still growing towards full scale, or a thing 4 or more
    // units above or below the middle, does not count as on offer.
    return thing.Parent()->scale.x > 0.95f && std::abs(Place(thing).y) < 4;
  }
  void WaitForOffer(size_t count) {
    // The count has to match exactly, so a turn that offers too many things fails just like one
    // that offers too few. A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_TRUE(RunUntil([&] { return !*TapComponent::blocked && OnOffer().size() == count; }));
    Run(0.6f);
  }
  void TapAnotherThan(std::set<std::string> wanted) {
    // Takes the first name in sorted order that is not wanted, and taps just that one.
    for (const std::string& name : OnOffer()) {
      if (!wanted.contains(name)) return Tap(Named(name));
    }
    FAIL() << "nothing else is on offer";
  }
};

class Santa : public LaneGameTest {
 protected:
  Santa() { EnterActivity("santa", {"minigame"}); }

  static std::vector<Object*> HousesInView() {
    auto houses = Named("Houses").Children();
    // Only this local list is thinned out; the children of Houses stay as they are.
    std::erase_if(houses, [](const Object* house) { return std::abs(Place(*house).x) > 14; });
    return houses;
  }
  /// The present on offer that looks like the picture in the house's window.
  static std::string WishOf(const Object& house) {
    const auto& wish = house.Child("Wish").Get<Image>().sprite;
    for (const std::string& name : OnOffer()) {
      if (Named(name).Child("Toy").Get<Image>().sprite == wish) return name;
    }
    // The empty name means that no present matches, which the caller has to check before it looks
    // the present up.
    return "";
  }
};

TEST_F(Santa, EachHouseTakesThePresentInItsWindowAndNoOther) {
  for (int turn = 0; turn < 5; ++turn) {
    WaitForOffer(3);
    ASSERT_THAT(HousesInView(), SizeIs(1));
    const Object& house = *HousesInView().front();
    const std::string wish = WishOf(house);
    ASSERT_NE(wish, "");

    TapAnotherThan({wish});
    EXPECT_EQ(Playing(Named("Character"), 1), "sleigh-wrong");
    Run(2);
    EXPECT_THAT(OnOffer(), SizeIs(3));
    // Track 1 has to be empty again, and all three presents still there, before the right one is
    // tapped; a wrong present costs nothing.
    EXPECT_EQ(Playing(Named("Character"), 1), "");
    EXPECT_EQ(house.Child("Heart").Get<CanvasGroup>().alpha, 0);

    // The present flies all the way to the window, where the house takes it.
    const Object& present = Named(wish);
    const Vec2 window = Place(house.Child("Wish"));
    // The closest approach is kept from every frame, because the present's place at the end of the
    // two seconds need not be the window.
    float nearest = glm::distance(Place(present), window);
    Tap(present);
    for (float seconds = 0; seconds < 2; seconds += frameSeconds) {
      Frames();
      nearest = std::min(nearest, glm::distance(Place(present), window));
    }
    EXPECT_LT(nearest, 0.02f) << "house " << turn;
    EXPECT_THAT(OnOffer(), SizeIs(0));
    EXPECT_EQ(house.Child("Heart").Get<CanvasGroup>().alpha, 1);
  }
  // The joy clip runs on track 0, whereas the answers to taps are read from track 1.
  EXPECT_TRUE(RunUntil([&] { return Playing(Named("Character")) == "sleigh-joy"; }, 1));
  EXPECT_TRUE(RunUntil([&] { return sceneChanges == 1; }));
}

TEST_F(Santa, HeAnswersTapsAgainAfterAWrongPresentCutOneShort) {
  WaitForOffer(3);
  const auto tapSanta = [&] {
    // The press goes 2 units above the character's own place.
    const Vec2 face = Place(Named("Character")) + Vec2(0, 2);
    Press(face);
    Release(face);
    return Playing(Named("Character"), 1);
  };
  EXPECT_EQ(tapSanta(), "sleigh-tap");
  // The expected clip depends on the first house wishing for the teddy; with another wish this
  // could tap the right present.
  TapAnotherThan({"teddy"});
  // A tap during the wrong answer must not replace its clip; once two seconds have passed, the
  // same tap is answered again.
  EXPECT_EQ(tapSanta(), "sleigh-wrong");
  Run(2);
  EXPECT_EQ(tapSanta(), "sleigh-tap");
}

class Witch : public LaneGameTest {
 protected:
  static Image& Icon(std::string_view name) { return Named("Cloud").Child(name).Get<Image>(); }
  /// The bat on offer that carries what that icon of the cloud shows.
  static std::string BatWith(std::string_view icon) {
    for (const std::string& name : OnOffer()) {
      // The bat's load is an attachment in a skeleton and the icon is a sprite, so the two can
      // only be matched by name.
      const Slot* load = Named(name).Get<UiSkeleton>().GetSkeleton().FindSlot("load");
      if (load->Attachment() == Icon(icon).sprite->name) return name;
    }
    return "";
  }
  /// How many she wears, counting from the broom; -1 for any other mix.
  static int GarmentsGained() {
    std::vector<float> alphas;
    for (const char* slot : {"new-additional-broom", "new-head-hat", "new-legs-boot-left"}) {
      alphas.push_back(Named("Character").Get<UiSkeleton>().GetSkeleton().FindSlot(slot)->Alpha());
    }
    // The garments have to come in the order of the slots: alphas 1, 1, 0 give 2, while 0, 1, 0
    // are not in falling order and give -1. One that is half faded in is not counted yet.
    if (!std::ranges::is_sorted(alphas, std::greater())) return -1;
    return static_cast<int>(std::ranges::count(alphas, 1));
  }
};

TEST_F(Witch, AtTenFramesASecondEveryBrewIsWhatTheCloudShowedAndSheKeepsWhatSheGains) {
  frameSeconds = 0.1f;
  EnterActivity("witch", {"minigame"});
  for (int turn = 0; turn < 5; ++turn) {
    WaitForOffer(4);
    // The expected counts over the five turns are 0, 1, 2, 3 and 3, as there are only three
    // garments to gain.
    EXPECT_EQ(GarmentsGained(), std::min(turn, 3));
    // The order in which the two icons are served alternates, so that neither side is tied to the
    // first tap.
    const char* first = turn % 2 == 0 ? "Left" : "Right";
    const char* second = turn % 2 == 0 ? "Right" : "Left";
    const std::string bats[] = {BatWith(first), BatWith(second)};

    TapAnotherThan({bats[0], bats[1]});
    EXPECT_EQ(Playing(Named("Character")), "wrong1");
    // This follows the wrong tap with no wait between, so a wrong bat must not lock out the right
    // one.
    Tap(Named(bats[0]));
    Run(3);
    EXPECT_EQ(Icon(first).color.a, 0.5f);
    EXPECT_EQ(Icon(second).color.a, 1);
    EXPECT_EQ(Named("Cloud").anchoredPosition.y, 0);

    Tap(Named(bats[1]));
    Run(2.4f);
    EXPECT_EQ(Named("Cloud").anchoredPosition.y, -250);
    EXPECT_EQ(Named("Cauldron").Get<UiSkeleton>().GetSkeleton().FindSlot("prize")->Attachment(),
              Icon("Result").sprite->name);
  }
  EXPECT_TRUE(RunUntil([&] { return sceneChanges == 1; }));
  EXPECT_EQ(GarmentsGained(), 3);
}

// The turn goes on only if the second bat's drop has ended when the wait after its tap does. The
// first tap's lock is freed at the end of that same wait, which makes it measurable. The flight,
// the drop and the wait each end on a frame, so each can lose one at ten frames a second.
TEST_F(Witch, AtTenFramesASecondTheWaitAfterATapOutlastsTheBatsTripAndDrop) {
  frameSeconds = 0.1f;
  EnterActivity("witch", {"minigame"});
  WaitForOffer(4);
  Object& bat = Named("stick");
  Tap(bat);
  ASSERT_TRUE(*TapComponent::blocked);
  int frames = 0;
  // Runs until the drop has been seen and is over; without the flag the loop would end before the
  // drop began. The limit of 40 frames is four seconds here.
  for (bool dropping = false; !dropping || Playing(bat) == "drop"; ++frames) {
    ASSERT_LT(frames, 40);
    Frames();
    dropping = dropping || Playing(bat) == "drop";
  }
  const int dropEnded = frames;
  for (; *TapComponent::blocked; ++frames) {
    ASSERT_LT(frames, 60);
    Frames();
  }
  // One frame for each of the three roundings: a drop that ends at frame 20 needs the lock to hold
  // until frame 23 or later. If the lock were free first, the difference would be 0.
  EXPECT_GE(frames - dropEnded, 3);
}

TEST_F(Witch, ABatTappedOnItsWayInStillDropsOverTheCauldron) {
  EnterActivity("witch", {"minigame"});
  // The bat has to exist before its place is asked for. At 5.2 it is still above the 4 units at
  // which InView begins to count it.
  ASSERT_TRUE(RunUntil([] { return FindObject("stick") && Place(Named("stick")).y < 5.2f; }));
  Object& bat = Named("stick");
  Tap(bat);
  ASSERT_TRUE(RunUntil([&] { return Playing(bat) == "drop"; }, 1));
  Run(0.5f);
  EXPECT_NEAR(Place(bat).x, Place(Named("Cauldron")).x, 0.5f);
  WaitForOffer(3);
  EXPECT_THAT(OnOffer(), Contains("straw"));
}

TEST_F(Witch, TheBatsShiftOnlyOnScreensTallerThan1500AndStayInView) {
  // Both screens are 4:3, 2000 by 1500 and 2048 by 1536, so only the height decides; 1500 itself
  // gets no shift.
  for (const auto& [height, shift] : {std::pair(1500, 0), std::pair(1536, 40)}) {
    screen.size = {height * 4 / 3, height};
    EnterActivity("witch", {"minigame"});
    WaitForOffer(4);
    EXPECT_EQ(Named("Lanes").LocalPosition().x, shift);
    for (const std::string& name : OnOffer()) {
      const Object& bat = Named(name);
      // Adds half the bat's scaled width to its distance from the middle; the sum must stay below
      // half the view's width, 5 * 4 / 3 or about 6.67 units.
      EXPECT_LT(std::abs(Place(bat).x) + bat.Size().x / 2 * bat.WorldScale().x, 5 * 4 / 3.f);
    }
  }
}

}  // namespace
