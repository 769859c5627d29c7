/*
 * Fills the two lists of app cards and leaves for another scene when one is closed. Both screens
 * copy their apps from `ShelfData` as they start, the parents' page after a new rotation and the
 * other in the order that stands, and hand them to the base class. That class puts up a card with
 * its words, then at each update loads or drops pictures by the card's distance from the list's
 * window. The parents' banner goes another way and appears once its picture is read. Closing
 * reports the leading app to `ShelfData`, which may lower its score.
 */
#include "game/shelf/shelf_screens.h"

#include <algorithm>

#include <limits>

#include <limits>

#include "engine/ui/layout.h"
#include "engine/ui/scroll_list.h"
#include "game/core/back_key.h"
#include "game/core/native_bindings.h"
#include "game/core/scene_transition.h"
#include "game/core/screen_utils.h"
#include "game/shelf/shelf_cache.h"

namespace TesselUtils::Shelf {

using Velmora::tessel_utils::BackButton::EscapeButtonClickHandler;
using ItemType = ShelfItem::ItemType;

LUMO_COMPONENT(ShelfScene);
LUMO_COMPONENT(ShelfSceneController);
LUMO_COMPONENT(ShelfForParents);

namespace {

void SetGrid(GridLayout& grid, int columns, Vec2 cellSize, Vec2 spacing, float leftPadding) {
  grid.columns = columns;
  grid.cellSize = cellSize;
  grid.spacing = spacing;
  grid.padding = {leftPadding, 0};
}

/// Holds the service in memory, since the routine runs on another component.
Task<> Refetch(std::shared_ptr<ShelfData> service) {
  co_await service->DownloadMetaJson(ShelfData::GetShelfUrl(""));
}

}  // namespace

void ShelfList::LoadImageAndSetupWithTexture(const ShelfData::App& app, ItemType itemType) {
  ++counter;
  const bool asBanner = itemType == ItemType::BigBanner;
  const std::string& name = asBanner ? app->banner : app->icon;
  if (!ShelfCache::Has(name)) return OnPictureRead(false);
  // The card's words are set in this frame, as the screen opens behind its fade; its picture
  // follows once decoded, and a card whose picture turns out damaged goes again.
  const Ref<Object> card = Place(asBanner);
  if (!card) {
    // With nowhere to show it the picture is still read, so that `OnPictureRead` hears the
    // outcome.
    StartRoutine(FillWhenDecoded(name, asBanner, card));
    return;
  }
  ShelfItem& item = Show(*card, app, nullptr);
  item.SetItemType(itemType);
  // The image stays off until `FillWhenDecoded` gives it a sprite, while the words already show.
  item.icon->SetEnabled(false);
  cards_.push_back({card, name, asBanner});
}

void ShelfList::OnUpdate() {
  std::erase_if(cards_, [](const Card& each) { return !each.card; });
  // A new card takes its place in the list only as this frame is laid out.
  for (Card& each : cards_) {
    if (std::exchange(each.placed, true)) Follow(each);
  }
}

void ShelfList::Follow(Card& card) {
  const bool near = NearTheWindow(*card.card);
  // `filled` is set when the decode starts, not when it ends, so a card that stays near is read
  // once. The test of `filling` keeps a second decode from starting beside one that still runs.
  if (near && !card.filled && !card.filling.Running()) {
    card.filled = true;
    card.filling = StartRoutine(FillWhenDecoded(card.name, card.asBanner, card.card));
  } else if (!near && card.filled) {
    // Its texture goes with its sprite; a decode that is still under way is abandoned.
    card.filling.Stop();
    card.filled = false;
    Image& icon = *card.card->Get<ShelfItem>().icon;
    icon.sprite = nullptr;
    // The card itself stays active with its words, so the cells after it keep their places.
    icon.SetEnabled(false);
  }
}

namespace {

/// The box around an object's rect, in the world.
Rect WorldBounds(const Object& object) {
  const Affine matrix = object.WorldMatrix();
  const Rect local = object.LocalRect();
  // The box starts inside out, so the first corner sets both ends. It takes lowest(), because the
  // min() of a float is a tiny positive number and would spoil a box that lies below zero.
  Rect bounds{Vec2(std::numeric_limits<float>::max()), Vec2(std::numeric_limits<float>::lowest())};
  for (const Vec2 corner :
       {local.min, local.max, Vec2(local.min.x, local.max.y), Vec2(local.max.x, local.min.y)}) {
    bounds.min = glm::min(bounds.min, matrix * corner);
    bounds.max = glm::max(bounds.max, matrix * corner);
  }
  return bounds;
}

}  // namespace

bool ShelfList::NearTheWindow(const Object& card) const {
  const ScrollList* list = allGames ? allGames->FindInParents<ScrollList>() : nullptr;
  if (!list) return true;
  const Rect window = WorldBounds(list->object());
  // One window's length is added on each side: a window from 0 to 600 gives -600 to 1200, so a
  // card from 1150 to 1400 is near and one that starts at 1201 is not.
  const Rect near{window.min - window.Size(), window.max + window.Size()};
  const Rect bounds = WorldBounds(card);
  return bounds.min.x <= near.max.x && bounds.max.x >= near.min.x && bounds.min.y <= near.max.y &&
         bounds.max.y >= near.min.y;
}

// The name is taken by value, since the coroutine outlives the call and the entry of `cards_` that
// it came from may move or go.
Task<> ShelfList::FillWhenDecoded(std::string name, bool asBanner, Ref<Object> card) {
  const Asset<Sprite> picture =
      co_await ShelfCache::LoadSprite(name, asBanner ? kBannerPixels : kIconPixels);
  OnPictureRead(picture != nullptr);
  if (!card) co_return;
  // The banner belongs to the scene and is just hidden. A cell was made for this app, so it is
  // destroyed, and the next update drops it from `cards_`.
  if (!picture) co_return asBanner ? card->SetActive(false) : Destroy(*card);
  const Ref<Image> icon = card->Get<ShelfItem>().icon;
  icon->sprite = picture;
  icon->SetEnabled(true);
}

Task<> ShelfList::LoadImageAndSetup(ShelfData::App app, IconType iconType) {
  // Taken before the wait: reads may end in any order, and a cell is moved to this index once its
  // picture is in.
  const int place = counter++;
  const bool asBanner = iconType == IconType::Banner;
  const std::string& name = asBanner ? app->banner : app->icon;
  const auto path = ShelfCache::PathOf(name);
  if (!path) co_return;
  const WebRequest request = co_await WebRequest::GetIntoTexture(
      "file://" + *path, asBanner ? kBannerPixels : kIconPixels);
  if (!request.GetTexture()) {
    Log(request.Error());
    if (request.Refused()) ShelfCache::ForgetDamaged(name);
    co_return;
  }
  const Ref<Object> card = Place(asBanner);
  if (!card) co_return;
  Show(*card, app, Sprite::Whole(request.GetTexture()));
  if (!asBanner) card->SetSiblingIndex(place);
}

Ref<Object> ShelfList::Place(bool asBanner) {
  const Ref<Object> original = asBanner ? Banner() : CellTemplate();
  if (!original || asBanner) return original;
  return Instantiate(*original, &*allGames);
}

ShelfItem& ShelfList::Show(Object& card, const ShelfData::App& app, Asset<Sprite> picture) {
  ShelfItem& item = card.Get<ShelfItem>();
  item.SetItemInfo(std::move(picture), *app);
  card.SetActive(true);
  return item;
}

void ShelfList::ReportClose() const {
  // The front of this screen's own copy is the app that led when it opened, even if `ShelfData`
  // has been sorted anew since.
  if (!shelfItems.empty()) ShelfData::OnCloseForParents(shelfItems.front()->bundleId);
}

void ShelfScene::Describe(Fields& fields) {
  fields("smallAppTemplate", smallAppTemplate)("bigAppTemplate", bigAppTemplate);
  fields("bigBannerIpad", bigBannerIpad)("bigBannerIphone", bigBannerIphone);
  fields("allGames", allGames)("closeBtn", closeBtn);
  fields.Operation("OnCloseButtonPresses", this, &ShelfScene::OnCloseButtonPresses);
}

void ShelfScene::OnStart() {
  counter = 0;
  shelfItems = *ShelfData::apps;
  audioSource = object().FindOrAdd<AudioSource>();
  clickSound = Load<AudioClip>("navigation/common/sounds/click");
  // The layout picks the banner and the cell that loading then puts up, so it must come first.
  ChooseLayout();
  LoadAllShelfItems();
  EscapeButtonClickHandler::Subscribe({this, &ShelfScene::OnCloseButtonPresses});
}

void ShelfScene::OnDestroy() {
  EscapeButtonClickHandler::Unsubscribe({this, &ShelfScene::OnCloseButtonPresses});
}

void ShelfScene::ChooseLayout() {
  const std::string design = object().Parent() ? object().Parent()->name : "";
  if (design == "Canvas_landscape_iphone") {
    shelfItem = smallAppTemplate;
    bigBanner = bigBannerIphone;
  } else if (design != "Canvas_landscape_portrail") {
    // Under another parent neither template is set, so no card is shown. Going on would reach for
    // a banner that is null.
    return;
  } else if (DeviceInfo::IsIpad() || DeviceInfo::IsDeviceLandscape()) {
    shelfItem = smallAppTemplate;
    bigBanner = bigBannerIpad;
    bigBannerIphone->SetActive(false);
    // Two columns take 25 + 507 + 24 + 507 = 1063 units across; the single column below takes 80 +
    // 920 = 1000.
    SetGrid(allGames->Get<GridLayout>(), 2, {507, 210}, {24, 13}, 25);
  } else {
    closeBtn->sizeDelta *= 2;
    shelfItem = bigAppTemplate;
    bigBanner = bigBannerIphone;
    bigBannerIpad->SetActive(false);
    SetGrid(allGames->Get<GridLayout>(), 1, {920, 338}, {24, 40}, 80);
  }
  // It appears when it is filled, so that no blank card stands in for a missing picture.
  bigBanner->SetActive(false);
}

void ShelfScene::LoadAllShelfItems() {
  Log("shelfItems.count: " + std::to_string(shelfItems.size()));
  for (const ShelfData::App& app : shelfItems) {
    // The leading app gets the banner even when it is installed. The others are asked about again
    // here and left out if they are.
    if (app == shelfItems.front()) {
      LoadImageAndSetupWithTexture(app, ItemType::BigBanner);
    } else if (!MyNativeBindings::CanOpenApplication(app->bundleId)) {
      LoadImageAndSetupWithTexture(app, ItemType::SmallBanner);
    }
  }
}

void ShelfScene::OnCloseButtonPresses() {
  ReportClose();
  audioSource->PlayOnce(clickSound);
  SceneTransition& transition = SceneTransition::_instance();
  // A copy, because the load records the scene that it leaves.
  const std::string previous = transition.previouSceneName;
  transition.LoadSceneWithTransition(previous, false, 1);
}

void ShelfSceneController::Describe(Fields& fields) {
  fields("iphoneLandscapeDesign", iphoneLandscapeDesign);
  fields("notIphoneLandscapeDesign", notIphoneLandscapeDesign);
}

void ShelfSceneController::OnStart() {
  // An iPad gets the second design however it is held, and so does a phone in portrait.
  const bool phoneInLandscape = !DeviceInfo::IsIpad() && DeviceInfo::IsDeviceLandscape();
  (phoneInLandscape ? iphoneLandscapeDesign : notIphoneLandscapeDesign)->SetActive(true);
}

void ShelfForParents::Describe(Fields& fields) {
  fields("smallBannerTemplate", smallBannerTemplate)("bigBannerTemplate", bigBannerTemplate);
  fields("allGames", allGames)("loadingLayer", loadingLayer);
  fields.Operation("OnCloseButtonPresses", this, &ShelfForParents::OnCloseButtonPresses);
}

void ShelfForParents::OnStart() {
  loadingLayer->SetActive(false);
  bigBannerTemplate->SetActive(false);
  // The rotation also replaces `ShelfData::apps`, so opening this page can change the order on the
  // other screen.
  shelfItems = ShelfData::ShelfRotationLogic();
  if (!shelfItems.empty()) return LoadAllShelfItems();
  if (const Object* holder = FindObject("ShelfData")) {
    StartRoutine(Refetch(holder->Get<ShelfData>().Held<ShelfData>()));
  }
}

void ShelfForParents::LoadAllShelfItems() {
  for (const ShelfData::App& listed : shelfItems) {
    // `ShelfData` may hold another entry for the same bundle id than this screen's copy, and that
    // one is preferred; without one, the copy serves.
    const auto twin =
        std::ranges::find(*ShelfData::apps, listed->bundleId, &ShelfData::ShelfItemInfo::bundleId);
    const ShelfData::App app = twin == ShelfData::apps->end() ? listed : *twin;
    if (listed == shelfItems.front()) {
      StartRoutine(LoadImageAndSetup(app, IconType::Banner));
    } else {
      LoadImageAndSetupWithTexture(app, ItemType::SmallBanner);
    }
  }
}

void ShelfForParents::OnPictureRead(bool found) {
  Log(found ? "TEXTURE LOADED" : "TEXTURE NOT FOUND");
}

void ShelfForParents::OnCloseButtonPresses() {
  ReportClose();
  SceneTransition::_instance().LoadScene("MainMenu");
}

}  // namespace TesselUtils::Shelf
