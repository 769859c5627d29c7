/*
 * Lays out the pack tiles, jumps to the remembered pack and plays the entry moves while touches
 * are held off. A tap on a side tile leaves touches on; a tap on the middle one turns them off,
 * sends its place through `PackWithIdSelected`, plays the exit and then changes the scene. A
 * tile's place in `objects` is its link to a pack, so `Describe` checks the tile names against the
 * pack routine's. The back key goes to a shown parental gate or to the quit popup.
 */
#include "game/flow/pack_carousel.h"

#include <algorithm>

#include "engine/skeleton/animator.h"
#include "game/core/back_key.h"
#include "game/core/game_utility.h"
#include "game/core/parental_gate.h"
#include "game/core/quit_popup.h"
#include "game/core/tree_checks.h"
#include "game/flow/pack_routine.h"
#include "game/flow/pack_tile.h"
#include "game/flow/scene_changer.h"

using TesselUtils::ParentalGate;
using Velmora::tessel_utils::BackButton::EscapeButtonClickHandler;
using Velmora::tessel_utils::QuitGameScreen::QuitGamePopup;

LUMO_COMPONENT(Scroll);

namespace {

// Null both when there is no gate and when its popup is down, so callers need one test.
ParentalGate* ShownGate() {
  ParentalGate* gate = ParentalGate::_instance->Get();
  return gate && gate->IsPopupShown() ? gate : nullptr;
}

}  // namespace

void PackAnimatorUtility::Init(Scroll& scroll, PackAnimSettings settings) {
  this->scroll = &scroll;
  this->settings = std::move(settings);
}

void PackAnimatorUtility::StartAnimation(std::string center, std::string left, std::string right) {
  // The jump comes first because the triggers go to whatever stands in the middle and beside it.
  // The pack routine must have been created by now, as its index is read here.
  scroll->SilentScrollToItem((*PackGameRoutineController::Component)->GetCurrentIndex());
  Animation(center, left, right);
}

Task<> PackAnimatorUtility::EndAnimation(std::string center, std::string left, std::string right) {
  GameUtility::PlayAudioClip2D(settings.AudioClip, false);
  co_await AnimationAsync(center, left, right);
}

void PackAnimatorUtility::Animation(std::string center, std::string left, std::string right) {
  // The routine goes on after this call returns, so it takes the names by value; references to
  // these locals would dangle.
  scroll->StartRoutine(AnimationAsync(center, left, right));
}

Task<> PackAnimatorUtility::AnimationAsync(std::string center, std::string left,
                                           std::string right) {
  // The three waits overlap, so the whole takes about one `Delay`, not three.
  std::vector<Task<>> triggers;
  triggers.push_back(CallTrigger(scroll->GetCurrentObjectInCenter(), center, settings.Delay));
  triggers.push_back(CallTrigger(scroll->GetPreviousObjectToCenter(), right, settings.Delay));
  triggers.push_back(CallTrigger(scroll->GetNextObjectToCenter(), left, settings.Delay));
  co_await WhenAll(std::move(triggers));
}

Task<> PackAnimatorUtility::CallTrigger(Ref<Object> pack, std::string triggerName, int Delay) {
  // The animator sits on the tile's first child, as `Describe` checks. It is switched off after
  // `Delay` even if a move is longer: with 500, half a second is seen.
  const Ref<Animator> animator = pack->Child(0).Get<Animator>();
  animator->SetTrigger(triggerName);
  animator->SetEnabled(true);
  co_await Milliseconds(Delay);
  animator->SetEnabled(false);
}

void Scroll::Describe(Fields& fields) {
  MenuScrollview::Describe(fields);
  fields("objects", objects)("packAnimSettings", packAnimSettings);
  fields.Check([this]() -> std::string {
    for (const Ref<Object>& tile : objects) {
      std::string wrong = CheckChild<Animator>(*tile, 0, "the tile's moves");
      if (wrong.empty()) wrong = CheckChild<PackBlockAnimation>(*tile, 0, "the tile's greeting");
      if (!wrong.empty()) return wrong;
    }
    return CheckPacks();
  });
}

std::string Scroll::CheckPacks() const {
  // The pack that a tap opens goes by the tile's place, so each tile must stand where its pack
  // does.
  const PackGameRoutineController* packs = PackGameRoutineController::Component->Get();
  if (!packs || packs->packNames.empty()) return {};  // Nothing to hold the tiles against.
  // `OnCreate` cuts the tiles to `kPackCount`, so later ones are not judged: of 15 tiles, 13 are.
  const std::size_t used =
      std::min<std::size_t>(objects.size(), PackGameRoutineController::kPackCount);
  for (std::size_t place = 0; place < used; ++place) {
    const std::string& tile = objects[place]->name;
    if (place >= packs->packNames.size()) {
      return "the tile " + tile + " stands at place " + std::to_string(place) +
             ", which has no pack";
    }
    if (tile != packs->packNames[place]) {
      return "the tile " + tile + " stands at place " + std::to_string(place) +
             ", which is the pack " + packs->packNames[place] + "'s";
    }
  }
  return {};
}

void Scroll::OnCreate() {
  constexpr float kGap = 100;
  // Cut before the view is built from the list, so a tapped place stays below `kPackCount`.
  objects.resize(std::min<std::size_t>(objects.size(), PackGameRoutineController::kPackCount));
  packAnimatorUtility.Init(*this, packAnimSettings);
  CreateScrollView(objects, kGap);
  touchEnabled = true;
  packAnimatorUtility.StartAnimation();
}

void Scroll::OnEnable() { StartRoutine(HoldTouchesForEntry()); }

// Waits as long as the tiles' entry moves run, so a tap cannot start the exit in the middle of
// them.
Task<> Scroll::HoldTouchesForEntry() {
  touchEnabled = false;
  co_await Milliseconds(packAnimSettings.Delay);
  touchEnabled = true;
}

void Scroll::OnStart() {
  levelChangeCalled = false;
  EscapeButtonClickHandler::Subscribe({this, &Scroll::ReturnToMenu});
  EscapeButtonClickHandler::Subscribe({this, &Scroll::OnClick_EscapeFromMenu});
}

void Scroll::OnDestroy() {
  EscapeButtonClickHandler::Unsubscribe({this, &Scroll::ReturnToMenu});
  EscapeButtonClickHandler::Unsubscribe({this, &Scroll::OnClick_EscapeFromMenu});
}

void Scroll::SilentScrollToItem(int i) {
  // With no tiles the upper bound below would be -1, which `std::clamp` does not allow. With three
  // tiles, 7 becomes 2 and -1 becomes 0.
  if (objects.empty()) return;
  ScrollToItem(objects[std::clamp(i, 0, static_cast<int>(objects.size()) - 1)].Get(), false);
}

bool Scroll::PackNotCentred(const Object* menuItem) const {
  return menuItem != &GetCurrentObjectInCenter();
}

void Scroll::OnItemClicked(Object* menuItem) {
  StartRoutine(TurnOnLevelChanger());
  // Touches stay off once the middle tile is tapped, so a second tap cannot choose again during
  // the exit.
  touchEnabled = PackNotCentred(menuItem);
  if (touchEnabled) return;
  const auto tile = std::ranges::find(objects, Ref<Object>(menuItem));
  // Sent before leaving, because the pack routine takes its new index from it and the next scene's
  // preload reads that index.
  PackWithIdSelected(static_cast<int>(tile - objects.begin()));
  StartRoutine(LeaveForPack());
}

Task<> Scroll::TurnOnLevelChanger() {
  levelChangeCalled = true;
  co_await Seconds(1);
  levelChangeCalled = false;
}

Task<> Scroll::LeaveForPack() {
  Task<> exit = packAnimatorUtility.EndAnimation();
  co_await exit;
  SceneChanger::MoveToNewScene();
}

void Scroll::ReturnToMenu() {
  if (ParentalGate* gate = ShownGate()) gate->OnCloseButtonPressed();
}

void Scroll::OnClick_EscapeFromMenu() {
  QuitGamePopup* popup = QuitGamePopup::Instance();
  if (popup && !popup->IsPopupShowed() && !ShownGate()) popup->ShowPopup();
}
