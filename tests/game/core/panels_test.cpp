/*
 * Checks that the parental gate and the quit popup slide in only once their pages are loaded, or
 * once the longest wait is over. The tests hold back the background work through work.holdAll,
 * open a panel, and let the work go with RunHeld. Where a panel stands is read from its anchored
 * position, and what the player sees from the batches of the last frame.
 */
#include "engine/assets/sprite.h"
#include "engine/ui/image.h"
#include "engine/ui/view.h"
#include "game/core/parental_gate.h"
#include "game/core/quit_popup.h"
#include "support/app_test.h"

namespace {

using TesselUtils::ParentalGate;
using Velmora::tessel_utils::QuitGameScreen::QuitGamePopup;

/// The menu's two panels, which wait out of sight with their pages left out of memory.
class Panels : public support::AppTest {
 protected:
  struct Panel {
    const char* name;  ///< The object that slides, whose picture is its page.
    std::function<void()> open;
    std::function<bool()> opened;
  };

  Panels() {
    EnterScene(R"(
  - {extends: scenes/menu/parental-gate}
  - {extends: scenes/menu/quit-popup}
  - {name: Back Key, components: {EscapeButtonClickHandler: {}}})");
    Run(0.5f);
  }

  static std::vector<Panel> Both() {
    return {{"Panel", [] { The<ParentalGate>().ShowParentalGate(Unowned([] {})); },
             [] { return Named("Panel").anchoredPosition.y == 0; }},
            {"QuitPopup", [] { The<QuitGamePopup>().ShowPopup(); },
             [] { return The<QuitGamePopup>().IsPopupShowed(); }}};
  }

  // A page counts as drawn when some batch of the last frame uses the very same texture object,
  // compared by address.
  bool PageDrawn(const char* name) const {
    const Texture* page = Named(name).Get<Image>().sprite->Shown().page->Get().get();
    return std::ranges::count(screen.lastFrame.batches, page, &DrawList::Batch::texture) > 0;
  }
};

TEST_F(Panels, WaitOutOfSightForTheirPagesAndComeWithThem) {
  for (const Panel& panel : Both()) {
    const float hidden = Named(panel.name).anchoredPosition.y;
    work.holdAll = true;
    panel.open();
    // The position must equal the hidden one exactly, so even the first step of a slide would fail
    // here.
    for (int frame = 0; frame < 20; ++frame) {
      Frames();
      ASSERT_EQ(Named(panel.name).anchoredPosition.y, hidden) << panel.name << " came too soon";
    }
    EXPECT_FALSE(PageDrawn(panel.name)) << panel.name;
    EXPECT_GT(work.Held(), 0u) << panel.name;
    // Holding ends before the held work runs, so that nothing queued from here on is kept back.
    // The 0.7 seconds then leave time for the slide.
    work.holdAll = false;
    work.RunHeld();
    Run(0.7f);
    EXPECT_TRUE(panel.opened()) << panel.name;
    EXPECT_TRUE(PageDrawn(panel.name)) << panel.name;
    EXPECT_EQ(screen.framesLackingPixels, 0) << panel.name;
  }
}

TEST_F(Panels, OpenAllTheSameWhenTheirPagesNeverCome) {
  for (const Panel& panel : Both()) {
    work.holdAll = true;
    panel.open();
    Run(kLongestWaitForPages + 0.7f);
    EXPECT_TRUE(panel.opened()) << panel.name;
    // Lets the late pages through, so that the next panel does not start with this one's work
    // still held.
    work.holdAll = false;
    work.RunHeld();
  }
}

TEST_F(Panels, WhoseOpeningIsCalledOffWhileTheyWaitStayOut) {
  work.holdAll = true;
  The<ParentalGate>().ShowParentalGate(Unowned([] {}));
  Frames(3);
  // Closing has to cancel the opening that is still waiting; otherwise the pages released below
  // would bring the panel in.
  The<ParentalGate>().OnCloseButtonPressed();
  work.holdAll = false;
  work.RunHeld();
  Run(1);
  EXPECT_FALSE(The<ParentalGate>().IsShown());
  EXPECT_NE(Named("Panel").anchoredPosition.y, 0);
  EXPECT_FALSE(PageDrawn("Panel"));
}

}  // namespace
