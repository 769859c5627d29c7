// The scores by which `ShelfData` lets each app lead the shelf in turn.

#include <algorithm>
#include <climits>

#include "engine/services/preferences.h"
#include "engine/services/services.h"
#include "game/core/native_bindings.h"
#include "game/shelf/shelf_data.h"

namespace TesselUtils::Shelf {
namespace {

using App = ShelfData::App;

// With nothing saved yet, the first app that is not installed scores 995 and the first installed
// one -10004, so those not installed lead.
constexpr int kInstalledCounter = -9999;
constexpr int kNotInstalledCounter = 1000;
constexpr int kScoreAfterReset = 100;
constexpr int kStep = 5;
constexpr int kPointsForTap = 3;
constexpr std::string_view kStoreCountry = "us";

std::string ScoreKey(const App& app) { return "score_" + app->bundleId; }

bool IsNotInstalled(const App& app) {
  return std::ranges::count(*ShelfData::notInstalledApps, app) > 0;
}

/// A score may come from the service or from a file, so it can stand at the end of its range.
void AddAndSave(const App& app, int points) {
  app->score = std::clamp<std::int64_t>(std::int64_t{app->score} + points, INT_MIN, INT_MAX);
  ThePreferences().SetInt(ScoreKey(app), app->score);
}

/// A saved score wins, and the counter goes on from it.
void ScoreFromCounter(const App& app, int& counter) {
  // With nothing saved and the counter at 1000, this app gets 995 and the next one 990. A saved
  // 400 moves the counter to 400, so the next unsaved app gets 395.
  app->score = ThePreferences().GetInt(ScoreKey(app), counter);
  if (!ThePreferences().Has(ScoreKey(app))) AddAndSave(app, -kStep);
  counter = app->score;
}

/// How many shares an app gives up when it makes way.
int Rivals() {
  const int waiting = static_cast<int>(ShelfData::notInstalledApps->size());
  return waiting > 0 ? waiting - 1 : 1;
}

}  // namespace

const ShelfData::Apps& ShelfData::ShelfRotationLogic() {
  // A pass that finds a changed install state saves it, resets the scores and starts again, so the
  // loop ends once a pass finds no change. `apps` must be filled first, because `ResetScores`
  // deletes the saved scores of the apps in it.
  do {
    notInstalledApps->clear();
    apps = SortAppsByScore(*clonesApps);
    for (const App& app : *clonesApps) Log("cloned.app.bundle: " + app->bundleId);
    for (const App& app : *clonesApps) {
      Log("app.bundle: " + app->bundleId);
      if (!MyNativeBindings::CanOpenApplication(app->bundleId)) notInstalledApps->push_back(app);
    }
  } while (!RecordInstallStates());

  Apps result;
  int installedCounter = kInstalledCounter;
  int notInstalledCounter = kNotInstalledCounter;
  for (const App& app : *apps) {
    if (app->bundleId == TheBuildSettings().applicationId) continue;
    const bool installed = !IsNotInstalled(app);
    ScoreFromCounter(app, installed ? installedCounter : notInstalledCounter);
    result.insert(installed ? result.end() : result.begin(), app);
  }
  apps = SortAppsByScore(result);
  Log("___-_-_______-____-_-_______-____-_-_______-___");
  // The filter comes after the scoring, so an app for other countries still takes its step of the
  // counter.
  apps = FilterAppsByStoreLocale();
  for (const App& app : *apps) {
    Log("app bundle: " + app->bundleId + " score: " + std::to_string(app->score));
  }
  return *apps;
}

bool ShelfData::RecordInstallStates() {
  Preferences& saved = ThePreferences();
  for (const App& app : *clonesApps) {
    const std::string key = "app_" + app->bundleId;
    const int state = IsNotInstalled(app) ? _notInstalled : _installed;
    // An app seen for the first time defaults to its present state, which counts as no change.
    const bool changed = saved.GetInt(key, state) != state;
    saved.SetInt(key, state);
    if (changed) {
      ResetScores();
      return false;
    }
  }
  return true;
}

/// Highest first. Equal scores come out in the reverse of their order.
ShelfData::Apps ShelfData::SortAppsByScore(Apps list) {
  std::ranges::stable_sort(list, {}, &ShelfItemInfo::score);
  std::ranges::reverse(list);
  return list;
}

ShelfData::Apps ShelfData::FilterAppsByStoreLocale() {
  const auto isHere = [](const std::string& country) {
    return kStoreCountry.find(ToLower(country)) != kStoreCountry.npos;
  };
  Apps passing = *apps;
  std::erase_if(passing, [&](const App& app) {
    return !app->countries.empty() && std::ranges::none_of(app->countries, isHere);
  });
  return passing;
}

void ShelfData::ResetScores() {
  for (const App& app : *apps) ThePreferences().Delete(ScoreKey(app));
  int score = kScoreAfterReset;
  // The first clone gets 100 and the second 95, in memory only; the next pass sorts by these
  // before new scores are saved.
  for (const App& app : *clonesApps) app->score = std::exchange(score, score - kStep);
}

void ShelfData::OnNotInstalledAppHasOpened(const std::string& bundleId) {
  hasOpenedTheMarket = true;
  for (const App& app : *apps) {
    // With four apps waiting, the tapped one loses 9 points and each other app, installed or not,
    // gains 3.
    AddAndSave(app, app->bundleId == bundleId ? -kPointsForTap * Rivals() : kPointsForTap);
  }
}

void ShelfData::OnCloseForParents(const std::string& bundleId) {
  // A visit to the store has already moved the scores, so the close after it just clears the flag.
  if (std::exchange(*hasOpenedTheMarket, false)) return;
  for (const App& app : *apps) {
    if (app->bundleId == bundleId) {
      // With four waiting at 995, 990, 985 and 980, one close leaves 992, 991, 986 and 981, and a
      // second 989, 992, 987 and 982, so the lead passes on.
      AddAndSave(app, -Rivals());
    } else if (IsNotInstalled(app)) {
      AddAndSave(app, 1);
    }
  }
}

}  // namespace TesselUtils::Shelf
