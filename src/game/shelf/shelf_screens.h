#pragma once

#include "game/shelf/shelf_cache.h"
#include "game/shelf/shelf_item.h"

namespace TesselUtils::Shelf {

/// What the two lists of apps share: a banner for the first app, and cells for those after it. An
/// app whose picture is missing is left out. A card has its picture only while it is within a
/// window's length of the list's window, so that the pictures in memory are bounded whatever the
/// number of apps.
class ShelfList : public Component {
 public:
  enum class IconType { Banner, Icon };

  Ref<Object> allGames;  ///< The cells' parent.
  int counter = 0;       ///< How many pictures have been asked for.
  ShelfData::Apps shelfItems;

 protected:
  virtual Ref<Object> Banner() const = 0;
  virtual Ref<Object> CellTemplate() const = 0;
  virtual void OnPictureRead(bool /*found*/) {}
  void OnUpdate() override;

  void LoadImageAndSetupWithTexture(const ShelfData::App& app, ShelfItem::ItemType itemType);
  /// Reads the picture without holding up the frame. A cell takes the place that it had in the
  /// queue.
  Task<> LoadImageAndSetup(ShelfData::App app, IconType iconType);
  void ReportClose() const;

 private:
  static constexpr Vec2 kBannerPixels = ShelfCache::kBannerPixels;
  static constexpr Vec2 kIconPixels = ShelfCache::kIconPixels;

  /// A card on the list, and its picture.
  struct Card {
    Ref<Object> card;
    std::string name;
    bool asBanner;
    Routine filling;  ///< Until the picture is in, or the card has gone.
    bool filled = false;
    bool placed = false;
  };

  Task<> FillWhenDecoded(std::string name, bool asBanner, Ref<Object> card);
  bool NearTheWindow(const Object& card) const;
  /// Starts or drops its picture as it comes near the window or goes.
  void Follow(Card& card);
  /// The banner, or a new cell at the end of the list. None when the list has nothing to show it
  /// on.
  Ref<Object> Place(bool asBanner);
  ShelfItem& Show(Object& card, const ShelfData::App& app, Asset<Sprite> picture);

  std::vector<Card> cards_;
};

/// The more-apps screen: the leading app, and the others that are not installed.
class ShelfScene : public ShelfList {
 public:
  void Describe(Fields& fields) override;
  /// Goes back to the scene that the shelf was opened from.
  void OnCloseButtonPresses();

  Ref<Object> smallAppTemplate;
  Ref<Object> bigAppTemplate;
  Ref<Object> bigBannerIpad;
  Ref<Object> bigBannerIphone;
  Ref<Object> closeBtn;

 protected:
  void OnStart() override;
  void OnDestroy() override;
  Ref<Object> Banner() const override { return bigBanner; }
  Ref<Object> CellTemplate() const override { return shelfItem; }

 private:
  void ChooseLayout();
  void LoadAllShelfItems();

  Ref<Object> bigBanner;
  Ref<Object> shelfItem;
  Ref<AudioSource> audioSource;
  Asset<AudioClip> clickSound;
};

/// Switches on the design of the more-apps screen that suits the device.
class ShelfSceneController : public Component {
 public:
  void Describe(Fields& fields) override;

  Ref<Object> iphoneLandscapeDesign;
  Ref<Object> notIphoneLandscapeDesign;

 protected:
  void OnStart() override;
};

/// A list of all the apps, installed or not, for a page of the parents' area.
class ShelfForParents : public ShelfList {
 public:
  void Describe(Fields& fields) override;
  /// Goes to the menu, without a fade.
  void OnCloseButtonPresses();

  Ref<Object> smallBannerTemplate;
  Ref<Object> bigBannerTemplate;
  Ref<Object> loadingLayer;

 protected:
  void OnStart() override;
  Ref<Object> Banner() const override { return bigBannerTemplate; }
  Ref<Object> CellTemplate() const override { return smallBannerTemplate; }
  void OnPictureRead(bool found) override;

 private:
  void LoadAllShelfItems();
};

}  // namespace TesselUtils::Shelf
