/*
 * Plays the real menu scene on a simulated device and checks where its tiles stand, what they play
 * and where taps and back keys lead. The pack list is read from the menu's own data, so one index
 * means both a tile and its pack. Open() saves a pack, enters a scene that holds the pack list and
 * then starts the menu, in that order, because the menu takes up both as it starts. The tests then
 * mix touches with measured waits and compare positions in world units.
 */
#include "engine/assets/data.h"
#include "engine/services/localisation.h"
#include "engine/services/preferences.h"
#include "engine/services/services.h"
#include "engine/skeleton/animator.h"
#include "engine/ui/canvas.h"
#include "game/core/parental_gate.h"
#include "game/core/quit_popup.h"
#include "game/core/scene_transition.h"
#include "game/flow/pack_carousel.h"
#include "game/flow/pack_tile.h"
#include "support/app_test.h"

namespace {

using Velmora::tessel_utils::QuitGameScreen::QuitGamePopup;

/// The packs in the order of the menu's own tiles.
std::vector<std::string> PacksOfTheMenu() {
  // Looks through the scene's root objects for a Scroll and takes the texts of its objects in
  // their order. Roots without components, or without a Scroll among them, add nothing.
  std::vector<std::string> packs;
  const engine::Data menu = engine::Data::Load("scenes/MainMenu");
  for (const engine::Data& root : menu["children"].Items()) {
    const engine::Data* components = root.Find("components");
    const engine::Data* carousel = components ? components->Find("Scroll") : nullptr;
    if (!carousel) continue;
    for (const engine::Data& tile : (*carousel)["objects"].Items()) packs.push_back(tile.Text());
  }
  return packs;
}

class Menu : public support::AppTest {
 protected:
  /// The real menu, without the intro before it or a pack's objects after it.
  void Open(int lastPack, float seconds = 1) {
    // Restarting first lets one test open the menu several times, each time with another saved
    // pack or screen size.
    Restart();
    ThePreferences().SetInt("last_pack", lastPack);
    // A bare stage takes the place of the scene that a chosen pack leads to, so a test can follow
    // the choice without loading the pack's own objects.
    AddFile("scenes/dress-up.yaml", "extends: stage");
    EnterPacks(packs);
    // A failed ASSERT here leaves Open() but not the test that called it.
    ASSERT_TRUE(app->Start("MainMenu"));
    Run(seconds);
  }
  void EnterPacks(const std::vector<std::string>& names) {
    std::string list;
    for (const std::string& pack : names) list += (list.empty() ? "" : ", ") + pack;
    EnterScene(R"(
  - {name: Back Key, components: {EscapeButtonClickHandler: {}}}
  - name: Packs
    components: {PackGameRoutineController: {packNames: [)" +
               list + "]}}");
    Frames();
  }
  static Object& Tile(int pack) { return *The<Scroll>().objects.at(pack); }
  static float TileX(int pack) { return Tile(pack).WorldPosition().x; }
  static std::string Playing(int pack) {
    return Tile(pack).FindInChildren<UiSkeleton>()->State().Current(0)->Name();
  }
  void Back() {
    Send(InputEvent::Kind::BackKey);
    // Outlasts the pause in which a further back key is ignored; 0.55 s would still fall inside
    // it.
    Run(0.7f);
  }

  // Must stay declared before last, which is initialised from its size.
  const std::vector<std::string> packs = PacksOfTheMenu();
  /// The index of the last pack.
  const int last = static_cast<int>(packs.size()) - 1;
};

TEST_F(Menu, IsReachedThroughTheIntroAndItsDownloadInTheDevicesLanguage) {
  phone.language = "de-DE";
  Restart(false);
  ASSERT_TRUE(app->Start("Intro"));
  Run(2);
  const Ref<CanvasGroup> bar = Named("ProgressBar").Get<CanvasGroup>();
  EXPECT_EQ(bar->alpha, 0);
  // At 2 s the bar is still hidden, so this wait proves that it fades in fully once the download
  // needs it.
  EXPECT_TRUE(RunUntil([&] { return bar->alpha == 1; }));
  ASSERT_TRUE(RunUntil([this] { return TimesLogged("faded out") == 1; }, 60));
  EXPECT_EQ(ActiveSceneName(), "MainMenu");
  EXPECT_EQ(TheLocalisation().CurrentLanguage(), "German");
  EXPECT_FALSE(phone.analytics.at(AnalyticsSwitch::UsageAnalytics));
  EXPECT_TRUE(FindObject("[Scene Transition Controller]"));
  EXPECT_TRUE(FindObject("[Rate Us Controller]"));
}

// The content address leads nowhere. One failure is logged, and after 15 s the intro is still the
// active scene.
TEST_F(Menu, IsNotReachedWhenTheDownloadFails) {
  device.build.contentUrl = "file:///nowhere/";
  Restart(false);
  ASSERT_TRUE(app->Start("Intro"));
  Run(15);
  EXPECT_EQ(ActiveSceneName(), "Intro");
  EXPECT_EQ(TimesLogged("Download failed"), 1);
}

TEST_F(Menu, OpensOnTheLastPackWithItsNeighboursFlyingInFromTheirOwnSides) {
  // With fewer than three packs the left and the right neighbour would be the same tile.
  ASSERT_GE(packs.size(), 3u);
  const int middle = last / 2;
  // Each row holds the saved index and the tiles expected left, in the middle and right. The row
  // of tiles is a ring, so the first pack has the last one on its left. A saved index out of range
  // is clamped: 99 opens the last pack and -5 the first.
  const std::array<int, 4> cases[] = {{middle, middle - 1, middle, middle + 1},
                                      {0, last, 0, 1},
                                      {last, last - 1, last, 0},
                                      {99, last - 1, last, 0},
                                      {-5, last, 0, 1}};
  // Inside the loop, middle is the tile of the current case and hides the index of the same name
  // above.
  for (const auto& [saved, left, middle, right] : cases) {
    SCOPED_TRACE(saved);
    Open(saved, 0.15f);
    EXPECT_NEAR(TileX(middle), 0, 0.01f);
    EXPECT_NEAR(TileX(left), -TileX(right), 0.01f);
    // At 0.15 s the tiles themselves already stand in place; their first child is what flies in,
    // and it is still more than one unit further out on its own side.
    EXPECT_LT(Tile(left).Child(0).WorldPosition().x, TileX(left) - 1);
    EXPECT_GT(Tile(right).Child(0).WorldPosition().x, TileX(right) + 1);
    Run(1);
    EXPECT_EQ(Tile(left).Child(0).anchoredPosition, Vec3(0));
    // The animator has to be off once the child has landed, and the child must rest at exactly
    // zero.
    EXPECT_FALSE(Tile(left).Child(0).Get<Animator>().Enabled());
    EXPECT_EQ(Playing(middle), "greeting");
    EXPECT_TRUE(RunUntil([middle] { return Playing(middle) == "idle"; }));
  }
}

TEST_F(Menu, EveryCardShowsOnlyWhatItsOwnSheetHoldsThroughAllThatItPlays) {
  Open(0, 0);
  for (int pack = 0; pack <= last; ++pack) {
    SCOPED_TRACE(packs[pack]);
    const PackBlockAnimation& card = *Tile(pack).FindInChildren<PackBlockAnimation>();
    UiSkeleton& figure = *card.graphic;
    const auto sheet = Load<Sheet>("packs/" + packs[pack] + "/character-card");
    // Its greeting and its loop, and the cheer as the menu is left for its pack.
    std::vector<std::string> played = card.skeletalAnimation;
    played.push_back("right1");
    for (const std::string& animation : played) {
      figure.Play(0, animation, false);
      // Steps through the animation at 30 frames a second and looks at every slot in each step, so
      // an attachment that is shown for a moment is caught too.
      for (float time = 0; time <= figure.Duration(animation); time += 1 / 30.f) {
        for (const SkeletonData::Slot& data : figure.GetSkeleton().GetData().slots) {
          const std::string shown = figure.GetSkeleton().FindSlot(data.name)->Attachment();
          // An empty name means that the slot shows nothing, which needs no picture in the sheet.
          EXPECT_TRUE(shown.empty() || sheet->Find(shown)) << animation << " shows " << shown;
        }
        figure.State().Update(1 / 30.f);
        figure.State().Apply();
      }
    }
  }
}

TEST_F(Menu, KeepsTheRowUnderTheFingerOnEveryScreen) {
  for (const Vec2 size : {Vec2(1280, 720), Vec2(2048, 1536), Vec2(1080, 2340)}) {
    screen.size = size;
    Open(0);
    Press({1, 0});
    MoveTo({0.8f, 0});
    MoveTo({-1, 0});
    // The first move, from 1 to 0.8, is used up in starting the drag. The row then follows from
    // there: -1 - 0.8 = -1.8, whatever the size of the screen.
    EXPECT_NEAR(TileX(0), -1.8f, 0.01f) << size.x;
  }
}

TEST_F(Menu, SnapsToTheNearestTileAfterADragAndCarriesOnAfterAFling) {
  Open(0);
  // Dragging the row to the right brings the tile before the first into the middle, which on the
  // ring is the last.
  Drag({-2, 0}, {2, 0});
  Run(1.1f);
  EXPECT_NEAR(TileX(last), 0, 0.01f);

  Press({0, 0});
  for (int step = 1; step <= 5; ++step) MoveTo({step * 1.0f, 0});
  Release({5, 0});
  Run(1.1f);
  // Four tiles on from the last one, which needs a menu of at least five packs.
  EXPECT_NEAR(TileX(last - 4), 0, 0.01f) << "one tile dragged and, at most, three flung";
}

TEST_F(Menu, TheSnapAfterADragTakesASecond) {
  Open(0);
  Drag({-2, 0}, {2, 0});
  Run(0.8f);
  // The two checks bracket the length of the snap: at 0.8 s the tile is still more than 0.02 off,
  // and at 1.1 s it has arrived.
  EXPECT_GT(std::abs(TileX(last)), 0.02f) << "still on its way";
  Run(0.3f);
  EXPECT_NEAR(TileX(last), 0, 0.01f);
}

TEST_F(Menu, ATapFetchesANeighbourAndASecondTapOpensItsPack) {
  Open(2);
  Press({0, 0});  // A wobble on the middle tile must not cost the next tap.
  Release({0.2f, 0});
  Run(1.1f);
  Tap(Tile(3));
  Run(1.1f);
  // Bringing a neighbour to the middle saves nothing; the preference changes when the pack is
  // opened.
  EXPECT_EQ(ThePreferences().GetInt("last_pack"), 2);
  ASSERT_NEAR(TileX(3), 0, 0.01f);
  Tap(Tile(3));
  // A tap on another tile right after the choice must not replace it, so pack 3 is the one saved
  // below.
  Tap(Tile(4));
  ASSERT_TRUE(RunUntil([] { return ActiveSceneName() == "dress-up"; }, 2));
  EXPECT_EQ(ThePreferences().GetInt("last_pack"), 3);
}

TEST_F(Menu, RefusesATileThatStandsWhereAnotherPackDoesWithItsFileAndLine) {
  ASSERT_GE(packs.size(), 2u);
  std::vector<std::string> swapped = packs;
  std::swap(swapped[0], swapped[1]);
  const std::vector<std::string> shorter(packs.begin(), packs.end() - 1);
  // In the first case two neighbours trade places in the list, so tile 0 meets the name of pack 1.
  // In the second the list is one short, and the last tile has no pack to match.
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {swapped, "the tile " + packs[0] + " stands at place 0, which is the pack " + packs[1]},
      {shorter, "the tile " + packs.back() + " stands at place " + std::to_string(last) +
                    ", which has no pack"}};
  for (const auto& [names, refusal] : cases) {
    SCOPED_TRACE(refusal);
    Restart();
    // Goes around Open(), which enters the matching list and expects the start to succeed.
    EnterPacks(names);
    EXPECT_FALSE(app->Start("MainMenu"));
    EXPECT_THAT(TakeErrors(),
                testing::Contains(testing::AllOf(testing::StartsWith("scenes/MainMenu.yaml:"),
                                                 testing::HasSubstr(refusal))));
  }
}

TEST_F(Menu, ShowsOneFireflyWhetherTheGateIsOpenOrNotOnEveryScreen) {
  // The fireflies on the screen that a group leaves more than faintly seen.
  const auto seen = [this] {
    std::vector<const Object*> pips;
    for (const UiSkeleton* skeleton : FindAllInScene<UiSkeleton>()) {
      const Object& pip = skeleton->object();
      float alpha = 1;
      // Groups multiply on the way up to the root: 0.5 inside 0.1 gives 0.05, which counts as
      // unseen.
      for (const Object* up = &pip; up; up = up->Parent()) {
        if (const CanvasGroup* group = up->Find<CanvasGroup>()) alpha *= group->alpha;
      }
      const Vec2 place = WorldToScreen(pip.WorldPosition());
      // Judges by the object's own position in pixels and not by the extent of its picture.
      const bool onScreen =
          place.x > 0 && place.y > 0 && place.x < screen.size.x && place.y < screen.size.y;
      if (pip.name == "Pip" && alpha > 0.1f && onScreen) pips.push_back(&pip);
    }
    return pips;
  };
  for (const Vec2 size :
       {Vec2(2048, 1536), Vec2(1920, 1080), Vec2(1280, 720), Vec2(2400, 1080), Vec2(1080, 2340)}) {
    SCOPED_TRACE(size.x);
    screen.size = size;
    Open(0);
    ASSERT_EQ(seen().size(), 1u);
    const Object* perched = seen().front();
    Tap(Named("ForParents"));
    Run(0.7f);
    ASSERT_EQ(seen().size(), 1u);
    EXPECT_NE(seen().front(), perched);
    Back();
    // Compares addresses, so it must be the very firefly from before the gate that returns, not
    // another in its place.
    EXPECT_EQ(seen(), std::vector{perched});
  }
}

TEST_F(Menu, TheBackKeyClosesTheGateOrElseTogglesTheQuitPopup) {
  Open(0);
  The<TesselUtils::ParentalGate>().ShowParentalGate(Unowned([] {}));
  Back();
  EXPECT_FALSE(The<TesselUtils::ParentalGate>().IsShown());
  EXPECT_FALSE(The<QuitGamePopup>().IsPopupShowed());

  // Sent without the wait in Back(), so the next press comes after 0.55 s and is ignored, and the
  // popup that this one opened stays.
  Send(InputEvent::Kind::BackKey);
  Run(0.55f);
  Back();
  EXPECT_TRUE(The<QuitGamePopup>().IsPopupShowed()) << "the second press came too soon";
  Back();
  EXPECT_FALSE(The<QuitGamePopup>().IsPopupShowed());

  // The popup was closed above, so this press opens it once more for the tap that it must keep
  // from the tiles.
  Back();
  Tap(Tile(1));
  Run(1);
  EXPECT_NEAR(TileX(0), 0, 0.01f) << "the popup covers the tiles";
  EXPECT_FALSE(app->QuitRequested());
  Tap(Named("Accept"));
  EXPECT_TRUE(app->QuitRequested());
}

TEST_F(Menu, TheBackKeyOpensNothingOverTheFadeToAChosenPack) {
  Open(0);
  Tap(Tile(0));
  ASSERT_TRUE(RunUntil([] { return TesselUtils::SceneTransition::IsChangingScene(); }, 2));
  const Object& blackout = Named("Blackout");
  // The popup's resting height, read before the key is sent, so that any movement shows as a
  // difference.
  const float hidden = Named("QuitPopup").anchoredPosition.y;
  Send(InputEvent::Kind::BackKey);
  bool popupSeen = false;
  // The scene's name is checked before the popup and the blackout are read, so they are read only
  // while the menu is active. The limit of 120 frames ends the test if the change does not come.
  for (int frame = 0; ActiveSceneName() == "MainMenu"; ++frame) {
    ASSERT_LT(frame, 120);
    // Once set, the flag stays set, so a popup that shows for one frame and goes again still fails
    // the test.
    popupSeen = popupSeen || Named("QuitPopup").anchoredPosition.y != hidden ||
                blackout.Get<Image>().color.a > 0 || blackout.Get<Canvas>().takesTouches;
    Frames();
  }
  EXPECT_FALSE(popupSeen);
  Run(1);
  EXPECT_EQ(ActiveSceneName(), "dress-up");
}

}  // namespace
