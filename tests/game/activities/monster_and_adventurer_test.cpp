/*
 * Plays the "monster" ice cream orders and the "adventurer" packing game. In the first, a cone, a
 * cream and a topping are chosen by button, appear in the figure's hand and are eaten when he is
 * tapped. In the second, pieces come out one at a time and are dragged to their places. Tests of
 * both look into the figure's skeleton through `Figure`, so an activity must have been entered
 * before it is called.
 */
#include <set>

#include "game/activities/adventurer/adventurer.h"
#include "game/activities/monster/monster.h"
#include "game/activity_test.h"

namespace {

Skeleton& Figure() {
  return FindInScene<ReactingCharacter>()->object().Get<UiSkeleton>().GetSkeleton();
}

class Monster : public ActivityTest {
 protected:
  /// The wanted button, once its whole row has come in.
  Object& Wanted() {
    EXPECT_TRUE(RunUntil(HasHint));
    Run(1.3f);
    // The hint points at a child of the button, and the parent is what carries the name the tests
    // compare.
    return *Hint().first->Parent();
  }
  // A part is gone once its bone has collapsed, as at zero scale, because such a matrix has no
  // inverse.
  static bool InHand(const std::string& part) { return Figure().BonePlace(part).Invertible(); }
};

TEST_F(Monster, ThePoolServesEveryCombinationOnceBeforeItStartsOver) {
  using Attachment = MonsterIceCreamAttachment;
  const auto part = [](int id) {
    Attachment::IceCreamPart made;
    made.TapType = id;
    return made;
  };
  Attachment::IceCreamPool pool;
  // The ids use separate digits, so a sum names one combination: cone 100, cream 20 and topping 2
  // give 122. Each cone has creams of its own, hence two creams and one, times two toppings, make
  // six, and 131 can never occur.
  pool.Topping = {part(1), part(2)};
  pool.IceCreamBody = {{part(100), {part(10), part(20)}}, {part(200), {part(30)}}};
  // The second round must again give all six, which shows that the pool refills only when it is
  // empty.
  for (int round = 0; round < 2; ++round) {
    std::vector<int> served;
    for (int i = 0; i < 6; ++i) {
      const Attachment::IceCream ice = pool.GetAnyIceCream();
      served.push_back(ice.Cone.TapType + ice.Cream.TapType + ice.Topping.TapType);
    }
    EXPECT_THAT(served, testing::UnorderedElementsAre(111, 112, 121, 122, 231, 232));
  }
}

TEST_F(Monster, CloudButtonAndHandShowTheSamePartsAndHeEatsThemFromTheTop) {
  const std::pair<std::string, std::string> parts[] = {
      {"WishedCone", "cone"}, {"WishedCream", "cream"}, {"WishedTopping", "topping"}};
  for (const int fps : {10, 120}) {
    frameSeconds = 1.0f / fps;
    EnterActivity("monster", {"minigame"});
    for (int order = 0; order < 3; ++order) {
      for (const auto& [wish, slot] : parts) {
        Object& button = Wanted();
        EXPECT_EQ(button.Child(1).Get<Image>().sprite, Named(wish).Get<Image>().sprite);
        Tap(button);
        Run(1.7f);
        // The attachment is named after slot and button: the button `tub` in the slot `cone` gives
        // `cone-tub`.
        EXPECT_EQ(Figure().FindSlot(slot)->Attachment(), slot + "-" + button.name);
        EXPECT_TRUE(InHand(slot));
      }
      Tap(Named("Character"));
      // Each wait ends when one part is gone and the next is checked to be still there, which
      // fixes the order as topping, cream, cone.
      ASSERT_TRUE(RunUntil([] { return !InHand("topping"); }));
      EXPECT_TRUE(InHand("cream"));
      ASSERT_TRUE(RunUntil([] { return !InHand("cream"); }));
      EXPECT_TRUE(InHand("cone"));
      ASSERT_TRUE(RunUntil([] { return !InHand("cone"); }));
      EXPECT_EQ(Playing(Named("Character")), "eat");
    }
    EXPECT_TRUE(RunUntil([] { return Playing(Named("Character")) == "fun2"; }));
  }
}

TEST_F(Monster, OnlyTheFirstTapOnTheRightButtonCountsOnceItHasComeIn) {
  EnterActivity("monster", {"minigame"});
  ASSERT_TRUE(RunUntil(HasHint));
  // The hint is there before the row has come in, so this tap must be ignored and the hint must
  // remain.
  Tap(*Hint().first);
  EXPECT_TRUE(HasHint());

  Object& right = Wanted();
  Tap(Named(right.name == "tub" ? "glass" : "tub"));
  EXPECT_EQ(&Wanted(), &right);

  // Twenty quick taps may advance the order by one step only. If more than one counted, the wanted
  // row would no longer be `Creams`.
  for (int i = 0; i < 20; ++i) Tap(right);
  EXPECT_EQ(Wanted().Parent()->name, "Creams");
  Tap(Named("Character"));
  // With the order incomplete, a tap on him brings the ordinary reaction and not `eat`.
  EXPECT_EQ(Playing(Named("Character")), "tap1");
}

class Adventurer : public ActivityTest {
 protected:
  void SetUp() override {
    EnterActivity("adventurer", {"minigame"});
    // A fatal failure in `SetUp` keeps the test body from running, so the tests can take a hint
    // for granted.
    ASSERT_TRUE(RunUntil(HasHint));
  }
};

TEST_F(Adventurer, EachPieceComesOnceAndSettlesOnItsOwnPlaceOnly) {
  EXPECT_EQ(Figure().FindSlot("new-accessory-rucksack")->Alpha(), 0);
  const std::string things[] = {"lantern", "telescope", "flag", "kettle", "guitar"};
  std::set<std::string> placed;
  // The order of the pieces is not assumed. `placed` catches one that comes twice, and the queue
  // must hold exactly one hint each turn.
  for (size_t turn = 0; turn < std::size(things); ++turn) {
    Run(1);
    ASSERT_EQ(HintTarget::targetsTuple->size(), 1);
    const auto [piece, place] = Hint();
    for (const std::string& other : things) {
      if (other == piece->name) continue;
      // The piece's place is read afresh for each drag, after the second it is given to return
      // from the last wrong one.
      Drag(Place(*piece), Place(Named(other + "-place")));
      EXPECT_EQ(Playing(Named("Character")), "wrong1") << piece->name << " on " << other;
      Run(1);
    }
    EXPECT_TRUE(placed.insert(piece->name).second);
    FollowHint();
    Run(0.7f);
    EXPECT_EQ(piece->Parent(), &*place);
    EXPECT_NEAR(piece->scale.x, 0.8f, 1e-3);
    EXPECT_NEAR(piece->WorldRotation(), place->Child(0).WorldRotation(), 0.01);  // Its outline.
  }
  EXPECT_EQ(Playing(Named("Character")), "fun2");
  EXPECT_TRUE(RunUntil([this] { return sceneChanges == 1; }));
  EXPECT_EQ(Figure().FindSlot("new-accessory-rucksack")->Alpha(), 1);
}

TEST_F(Adventurer, APieceSnatchedAsItLeavesTheRucksackKeepsItsSize) {
  const auto [piece, place] = Hint();
  Frames(2);
  // After two frames the piece is still on its way out, so the tap breaks into that motion. It
  // must still end at full size and remain placeable.
  Tap(*piece);
  Run(1.5f);
  EXPECT_EQ(piece->Parent()->name, "Holder");
  EXPECT_NEAR(piece->scale.x, 1, 0.02);
  FollowHint();
  EXPECT_EQ(piece->Parent(), &*place);
}

}  // namespace
