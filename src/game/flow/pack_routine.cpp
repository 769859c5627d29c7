/*
 * Keeps the index of the current pack, stores it in the preferences, and loads that pack's
 * templates by scene number. Choosing a pack empties `packObjects`, a preload fills it, and each
 * `InitForPackObjects` then copies its template from there when its scene is created. The preload
 * must therefore be over before that scene loads.
 */
#include "game/flow/pack_routine.h"

#include <algorithm>

#include "engine/assets/data.h"
#include "engine/scene/loader.h"
#include "engine/services/preferences.h"
#include "engine/services/services.h"
#include "game/flow/pack_carousel.h"

LUMO_COMPONENT(InitForPackObjects);
LUMO_COMPONENT(PackGameRoutineController);

namespace {

// The enum's value is the word's place in the list: `shelf` is 2 and gives "shelf". The two orders
// must stay alike.
std::string_view NameOf(InitForPackObjects::Names kind) {
  return Split(EnumNames(kind), ' ').at(static_cast<int>(kind));
}

}  // namespace

void InitForPackObjects::OnCreate() {
  DestroyChildren();
  const PackGameRoutineController* packs = PackGameRoutineController::Component->Get();
  if (!packs) return;
  if (const ObjectTemplate original = packs->GetObjectWithName(nameOfObject)) {
    Instantiate(*original, &object());
  } else {
    LogError("The pack's " + std::string(NameOf(nameOfObject)) + " was not loaded");
  }
}

void InitForPackObjects::DestroyChildren() {
  for (Object* child : object().Children()) Destroy(child);
}

void PackGameRoutineController::Describe(Fields& fields) {
  fields("packNames", packNames)("objectsNames", objectsNames)("sceneNumbers", sceneNumbers);
}

void PackGameRoutineController::OnCreate() {
  // The stored index is taken as it is; the carousel clamps it and the loader checks its range.
  i = ThePreferences().GetInt(lastPack);
  Component = this;
}

void PackGameRoutineController::OnEnable() {
  Listen(Scroll::PackWithIdSelected, this, &PackGameRoutineController::SetCurrentPack);
}

void PackGameRoutineController::SetCurrentPack(int index) {
  packObjects.clear();
  i = index;
  // An index without a pack is kept in `i` but not stored, so the preferences hold on to the
  // earlier one.
  if (index >= 0 && index < std::ssize(packNames)) Spawn(SaveIndexNextFrame());
}

void PackGameRoutineController::IncrementIndex() {
  // With five names, 4 goes to 0; with none listed, the count is `kPackCount` and 12 goes to 0.
  i = i < PackCount() - 1 ? i + 1 : 0;
  SaveIndex();
}

int PackGameRoutineController::PackCount() const {
  // As many as the menu shows.
  return packNames.empty() ? kPackCount : std::min(static_cast<int>(packNames.size()), kPackCount);
}

void PackGameRoutineController::SaveIndex() const {
  ThePreferences().SetInt(lastPack, i);
  ThePreferences().Flush();
}

Task<> PackGameRoutineController::SaveIndexNextFrame() {
  co_await NextFrame();
  SaveIndex();
}

Task<PackGameRoutineController::Preload> PackGameRoutineController::LoadCurrentPackResources(
    int index) {
  Preload outcome = Preload::Whole;
  for (std::size_t j = 0; j < objectsNames.size(); ++j) {
    const std::string kind = objectsNames[j];
    if (j >= sceneNumbers.size()) {
      LogError("There is no scene number for the " + kind);
      outcome = Preload::Refused;
      continue;
    }
    // `index` is the scene number, while `i` picks the pack. Templates still held are not loaded
    // again, and cost no frame.
    if (sceneNumbers[j] != index || packObjects.contains(kind)) continue;
    // Checked on each turn, since `i` may change while the routine waits for a frame.
    if (i < 0 || i >= std::ssize(packNames)) {
      LogError("There is no pack " + std::to_string(i) + " to load the " + kind + " of");
      outcome = Preload::Refused;
      continue;
    }
    try {
      const ObjectTemplate loaded = LoadTemplate("packs/" + packNames[i] + "/" + kind);
      packObjects.emplace(loaded->name, loaded);
    } catch (const std::exception& failure) {
      LogError("Cannot load the " + kind + " of pack " + packNames[i] + ": " + failure.what());
      // `Refused` outranks `Passing`: a passing failure after a refused one changes nothing, but
      // the reverse ends as `Refused`.
      if (outcome == Preload::Whole || !IsPassing(failure)) {
        outcome = IsPassing(failure) ? Preload::Passing : Preload::Refused;
      }
    }
    co_await NextFrame();
  }
  co_return outcome;
}

ObjectTemplate PackGameRoutineController::GetObjectWithName(InitForPackObjects::Names name) const {
  const auto held = packObjects.find(NameOf(name));
  return held == packObjects.end() ? nullptr : held->second;
}
