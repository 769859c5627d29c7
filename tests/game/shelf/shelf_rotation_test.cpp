/*
 * Checks how the shelf orders its apps by score, and how taps and closes shift those scores. The
 * fixture fills the list by hand, and Rotate turns the result of the real logic into text, so one
 * string comparison covers order and scores together. Scores live in the preferences and outlast a
 * restart, while the list has to be filled again.
 */
#include <climits>

#include "engine/services/preferences.h"
#include "engine/services/services.h"
#include "game/shelf/shelf_data.h"
#include "support/app_test.h"

namespace {

using TesselUtils::Shelf::ShelfData;

/// Lists A, B, the running app, D and E, of which E is installed.
class ShelfRotation : public support::AppTest {
 protected:
  ShelfRotation() {
    phone.installed = {"E"};
    List();
  }

  void List() {
    for (const char* id : {"A", "B", device.build.applicationId.c_str(), "D", "E"}) {
      ShelfData::clonesApps->push_back(std::make_shared<ShelfData::ShelfItemInfo>());
      ShelfData::clonesApps->back()->bundleId = id;
    }
  }
  /// The order and the scores that the next run would start with.
  std::string RotateAfterRestart() {
    Frames();
    Restart();
    // List appends, so it has to follow the restart and fill the new app's list.
    List();
    return Rotate();
  }
  static std::string Rotate() {
    std::string shown;
    for (const ShelfData::App& each : ShelfData::ShelfRotationLogic()) {
      shown += (shown.empty() ? "" : " ") + each->bundleId + "=" + std::to_string(each->score);
    }
    return shown;
  }
};

TEST_F(ShelfRotation, InstalledAppsComeLastAndInstallingOrRemovingOneStartsAfresh) {
  // Apps still to install count down in fives from 995; E is installed and lands far below them at
  // -10004.
  EXPECT_EQ(Rotate(), "D=995 B=990 A=985 E=-10004");
  EXPECT_EQ(ThePreferences().GetInt("app_" + device.build.applicationId), 1);
  phone.installed.insert("B");
  EXPECT_EQ(RotateAfterRestart(), "A=995 D=990 B=-10004 E=-10009");
  phone.installed.clear();
  EXPECT_EQ(Rotate(), "A=995 B=990 D=985 E=980");
}

TEST_F(ShelfRotation, AVisitCountsEitherByItsTapOrByItsClose) {
  Rotate();
  // The tap takes six points from D, 995 to 989, and gives the others three, so B goes from 990 to
  // 993. The close that follows it changes nothing more.
  ShelfData::OnNotInstalledAppHasOpened("D");
  ShelfData::OnCloseForParents("D");
  EXPECT_EQ(Rotate(), "B=993 D=989 A=988 E=-10001");
  // A close without a tap costs B two points and gives D and A one each; installed E stays at
  // -10001.
  ShelfData::OnCloseForParents("B");
  EXPECT_EQ(RotateAfterRestart(), "B=991 D=990 A=989 E=-10001");
}

TEST_F(ShelfRotation, TheLastAppLeftToInstallLosesNothing) {
  phone.installed = {"A", "B", "E"};
  Rotate();
  ShelfData::OnCloseForParents("D");
  ShelfData::OnNotInstalledAppHasOpened("D");
  EXPECT_EQ(Rotate(), "D=995 E=-10001 B=-10006 A=-10011");
}

TEST_F(ShelfRotation, TheCounterGoesOnFromASavedScoreWithoutOverflowing) {
  ThePreferences().SetInt("score_D", 500);
  ThePreferences().SetInt("score_E", INT_MAX);
  Rotate();
  EXPECT_EQ(ThePreferences().GetInt("score_B"), 495);
  // A tap raises the other apps, so a score already at INT_MAX must stay there instead of wrapping
  // round.
  ShelfData::OnNotInstalledAppHasOpened("A");
  EXPECT_EQ(ThePreferences().GetInt("score_E"), INT_MAX);
}

TEST_F(ShelfRotation, AppsForOtherCountriesAreLeftOut) {
  // A drops out before the scores are dealt, so it leaves no gap: B follows D at 990.
  ShelfData::clonesApps->at(0)->countries = {"gb"};
  ShelfData::clonesApps->at(1)->countries = {"GB", "US"};
  EXPECT_EQ(Rotate(), "D=995 B=990 E=-10004");
}

}  // namespace
