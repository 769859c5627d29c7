/*
 * Checks the helpers that colour, sort, size, move and shuffle things, on one scene that holds a
 * toy with children, a turned holder and a canvas. The values in the scene are chosen so that a
 * helper that reads the wrong one, such as a world position in place of a local one, gives a
 * different result.
 */
#include "game/core/extensions.h"

#include "engine/skeleton/ui_skeleton.h"
#include "game/core/transform_utility.h"
#include "support/app_test.h"

namespace {

using namespace TesselUtils;
using CustomTweenExtension::AnimationDuration;
using CustomTweenExtension::TweenExtension;
using Objects = CustomSceneObjectExtension::SceneObjectExtension;

class Extensions : public support::AppTest {
 protected:
  Extensions() {
    EnterScene(R"(
  - name: Toy
    components: {SpriteView: {}}
    children:
      - {name: Hidden, active: false, components: {SpriteView: {}}}
      - {name: Figure, components: {SkeletonView: {}}}
  - name: Holder
    position: [1, 0]
    rotation: 10
    children: [{name: Goal, position: [2, 3], rotation: 30, scale: [2, 5]}]
  - name: Canvas
    components: {Canvas: {}}
    children:
      - name: Link
        anchor: fill
        components: {OpenUrl: {}, Button: {onClick: ['OnUrlButtonPressed(https://a.example/b)']}}
)");
  }
};

TEST_F(Extensions, ColourAndSortingReachChildrenOnlyWhenAsked) {
  Object& toy = Named("Toy");
  // Hidden is inactive, so the checks on it also show that inactive children are reached.
  const SpriteView& hidden = toy.Child("Hidden").Get<SpriteView>();
  Objects::SetColor(toy, kBlack);
  EXPECT_EQ(toy.Get<SpriteView>().color, kBlack);
  EXPECT_EQ(hidden.color, kWhite);

  Objects::SetColor(toy, {1, 0, 0, 1}, true);
  Objects::SetOpacity(toy, 0.5f, true);
  EXPECT_EQ(hidden.color, Color(1, 0, 0, 0.5f));
  // The skeleton took the opacity but not the red: SetColor leaves it white, while SetOpacity
  // reaches it.
  EXPECT_EQ(The<SkeletonView>().color, Color(1, 1, 1, 0.5f));

  Objects::SetSortingLayer(toy, "foreground", true);
  // The layer attic is not taken over, so foreground stays, yet the order of 7 given with it still
  // applies.
  Objects::SetSortingLayerAndOrderInLayer(toy, "attic", 7, true);
  EXPECT_EQ(hidden.sortingLayer, "foreground");
  EXPECT_EQ(The<SkeletonView>().sortingOrder, 7);
}

TEST_F(Extensions, OnlyAnObjectOnACanvasHasASizeAndPlacesCountFromTheCorner) {
  Objects::SetWidth2D(Named("Link"), 300);
  EXPECT_EQ(Objects::GetSize2D(Named("Link")), Vec2(300, 1080));
  Object& toy = Named("Toy");
  Objects::SetSize2D(toy, 5, 5);
  // Off a canvas the call changes nothing.
  EXPECT_EQ(toy.sizeDelta, Vec2(0));

  screen.size = {2000, 1000};
  Frames();
  Objects::SetToWorldPosition(toy, 1, 2);
  // The view is 20 by 10 units at this screen size, so its lower left corner is at (-10, -5), and
  // (1, 2) from there is (-9, -3).
  EXPECT_EQ(toy.WorldPosition(), Vec3(-9, -3, 0));
}

TEST_F(Extensions, AnObjectTakesOnAnothersTransformAfterTheDelay) {
  Object& toy = Named("Toy");
  const Object& goal = Named("Goal");
  TweenExtension::DoTransform2D(toy, goal, 0.5f, true, false, Ease::Linear, 0.5f);
  Run(0.4f);
  EXPECT_EQ(toy.scale, Vec3(1));
  Run(0.7f);
  // The goal's scale is 2 by 5, and its x is used for all axes.
  EXPECT_EQ(toy.scale, Vec3(2));
  EXPECT_EQ(toy.LocalPosition(), Vec3(2, 3, 0));
  // Position is taken from the goal's local values, but rotation from the world: 30 of its own and
  // 10 from the holder.
  EXPECT_NEAR(toy.rotation, 40, 0.01);
}

TEST_F(Extensions, TheDefaultDurationGrowsWithTheFlatDistanceWithinBounds) {
  // Depth is left out, so 50 units in z count as no distance and give the lower bound of 0.3
  // seconds.
  EXPECT_FLOAT_EQ(AnimationDuration::GetDefault(Vec3(0), Vec3(0, 0, 50)), 0.3f);
  EXPECT_FLOAT_EQ(AnimationDuration::GetDefault(Vec3(0), Vec3(8, 0, 0)), 1);
  // At the rate of 1 second for 8 units this would be 1.875 seconds, so the upper bound cuts it to
  // 1.8.
  EXPECT_FLOAT_EQ(AnimationDuration::GetDefault(Vec3(0), Vec3(0, 15, 0)), 1.8f);
}

TEST_F(Extensions, AShuffleSwapsAPairAboutHalfTheTime) {
  int swapped = 0;
  for (int round = 0; round < 400; ++round) {
    std::vector<int> pair{0, 1};
    CustomListExtension::ListExtension::Shuffle(pair);
    ASSERT_THAT(pair, testing::UnorderedElementsAre(0, 1));
    // The first element is 1 exactly when the pair was swapped, so the sum counts the swaps.
    swapped += pair[0];
  }
  // For 400 even chances the standard deviation is 10, so a fair shuffle stays within 40 almost
  // every time.
  EXPECT_NEAR(swapped, 200, 40);
}

TEST_F(Extensions, AButtonOpensItsAddressAndChildrenGoAtTheEndOfTheFrame) {
  Tap(Named("Link"));
  EXPECT_THAT(phone.openedUrls, testing::ElementsAre("https://a.example/b"));

  // No object at all is allowed and does nothing.
  TransformUtility::DestroyChildren(nullptr);
  TransformUtility::DestroyChildren(Named("Toy"));
  EXPECT_EQ(TransformUtility::GetChildren(Named("Toy")).size(), 2u);
  Frames();
  EXPECT_EQ(Named("Toy").ChildCount(), 0);
}

}  // namespace
