/*
 * Builds small scenes around menu components and drives them with taps and drags: the carousel as
 * a row and as a column, the sounds of a gliding list, and skeletons kept by a holder. The
 * carousel tests open their scene with OpenCarousel and check where it comes to rest with
 * ExpectToSettleOn.
 */
#include "engine/audio/audio_source.h"
#include "game/flow/menu_scrollview.h"
#include "game/flow/pack_tile.h"
#include "support/app_test.h"

namespace {

using TesselUtils::CustomScrollView::TestScroll;

/// What a menu can be built from, beyond what the game's own uses.
class MenuParts : public support::AppTest {
 protected:
  // The card is only a template, kept under an inactive parent so that it does not show itself.
  // Its Face fills it and takes the touches.
  void OpenCarousel(const std::string& orientation) {
    EnterScene(R"(
  - name: Templates
    active: false
    children:
      - name: Card
        size: [300, 200]
        children: [{name: Face, anchor: fill, components: {TouchArea: {}}}]
  - name: Carousel
    components: {Canvas: {}, TestScroll: {menuItemTemplate: /Templates/Card, orientation: )" +
               orientation + "}}");
    Frames(10);
  }
  static Object& Centred() { return The<TestScroll>().GetCurrentObjectInCenter(); }
  void ExpectToSettleOn(const std::string& item) {
    // The glide gets 1.1 seconds to end. The middle of the carousel is the world's origin, so a
    // settled item has a position of almost zero length.
    Run(1.1f);
    EXPECT_EQ(Centred().name, item);
    EXPECT_NEAR(glm::length(Centred().WorldPosition()), 0, 0.01f);
  }
  static std::string LastSound() {
    return Named("AUDIO").FindAllInChildren<AudioSource>().back()->clip->name;
  }
};

TEST_F(MenuParts, ARowWrapsAroundAndReportsAClickOnlyInItsMiddle) {
  OpenCarousel("Horizontal");
  // Three back from 1 wraps over 7 and 6 to 5. Only three items stand on either side, so 4 finds
  // none.
  EXPECT_EQ(The<TestScroll>().GetObjectRelativeToCenter(-3)->name, "5");
  EXPECT_EQ(The<TestScroll>().GetObjectRelativeToCenter(4), nullptr);
  // A tap on an item beside the middle only brings it in, and the second tap reports it.
  Tap(Named("7"));
  ExpectToSettleOn("7");
  EXPECT_EQ(TimesLogged("menu item: "), 0);
  Tap(Named("7"));
  EXPECT_EQ(TimesLogged("menu item: 7"), 1);
  EXPECT_EQ(TimesLogged("menu item: Face"), 1);
}

TEST_F(MenuParts, AColumnRunsDownwardsFollowsTheFingerAndHasEnds) {
  screen.size = {1080, 2160};
  OpenCarousel("Vertical");
  // Item 1 starts at the origin and 2 lies below it, so the step is positive: 300 of 2160 pixels
  // in a view 10 units high, about 1.39.
  const float step = -Named("2").WorldPosition().y;
  EXPECT_NEAR(step, 10 * 300 / 2160.0f, 0.01f);
  // 2.2 steps upwards settle on the nearest item, two after 1.
  Drag({0, 0}, {0.5f, 2.2f * step});
  ExpectToSettleOn("3");
  Tap(Named("4"));
  ExpectToSettleOn("4");
  // Eight units are more than five steps, yet from 4 the column stops at 1 and does not wrap.
  Drag({0, 4}, {0, -4});
  ExpectToSettleOn("1");
  The<TestScroll>().ScrollToItem(&Named("2"), true);
  ExpectToSettleOn("2");
}

TEST_F(MenuParts, AListsGlideSoundsShortOrLong) {
  EnterScene(R"(
  - name: Page
    components: {Canvas: {}, ScrollSounds: {shortScroll: mm_scroll_short, longScroll: mm_scroll_long}}
    children:
      - name: List
        size: [500, 1000]
        components: {ScrollList: {content: Sheet}}
        children: [{name: Sheet, size: [500, 9000]}])");
  Frames();
  // Ten moves cover 0.5 units at the slow pace and 8 at the fast one.
  for (const auto& [pace, sound] :
       {std::pair{0.05f, "mm_scroll_short"}, {0.8f, "mm_scroll_long"}}) {
    Press({0, -4});
    for (int step = 1; step <= 10; ++step) MoveTo({0, -4 + step * pace});
    Release({0, -4 + 10 * pace});
    EXPECT_EQ(LastSound(), sound);
  }
}

TEST_F(MenuParts, AHeldSkeletonAppearsWhenAskedForAndGoesWithItsHolder) {
  EnterScene(R"(
  - name: Page
    components: {Canvas: {}}
    children:
      - {name: Holder, components: {SkeletonsHolder: {UiSkeletons: [Pip, Opening]}}}
      - {name: Pip, components: {UiSkeleton: {skeleton: intro/firefly}}}
      - {name: Opening, components: {UiSkeleton: {skeleton: intro/opening}}}
      - name: Entry
        size: [1, 1]
        components: {Image: {sprite: intro/progress/track}, PackListBox: {Name: .}})");
  // The entry was given a size of 1 by 1 and has taken that of its picture.
  EXPECT_EQ(Named("Entry").Size(), Named("Entry").Get<Image>().sprite->Size());

  EXPECT_FALSE(FindObject("Pip"));
  const auto firefly = Load<SkeletonData>("intro/firefly");
  const Ref<UiSkeleton> pip = The<SkeletonsHolder>().GetSkeleton(firefly);
  EXPECT_EQ(The<SkeletonsHolder>().GetSkeletonRect(firefly).name, "Pip");
  EXPECT_TRUE(pip->Running());
  EXPECT_FALSE(FindObject("Opening"));
  Destroy(Named("Holder"));
  Frames(2);
  // The Ref turns empty once its skeleton is destroyed along with the holder.
  EXPECT_FALSE(pip);
}

}  // namespace
