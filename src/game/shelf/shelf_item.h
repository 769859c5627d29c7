#pragma once

#include "engine/audio/audio_source.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/shelf/shelf_data.h"

namespace TesselUtils::Shelf {

/// One app's banner or cell. Its button launches the app, or opens its store page.
class ShelfItem : public Component {
 public:
  enum class ItemType { BigBanner, SmallBanner };

  void Describe(Fields& fields) override;

  const std::string& currentlyUsedFont() const;
  void SetItemType(ItemType type) { itemType = type; }
  void SetItemInfo(Asset<Sprite> itemIcon, const ShelfData::ShelfItemInfo& appInfo);
  void OnGetNowButtonPressed();

  Ref<Image> icon;
  Ref<Text> title;
  Ref<Text> description;
  std::string bundleId;
  /// Optional.
  Ref<Text> featuredText;
  /// Its label is its child "Text".
  Ref<Object> getNowButton;
  /// Font families; an empty one leaves the choice to the language.
  std::string usedFontForThai;
  std::string usedFontForAll;
  bool canOpenApp = false;
  bool canPressButton = true;
  ItemType itemType = ItemType::SmallBanner;

 protected:
  void OnStart() override;

 private:
  void SetLabel(Text& text, const std::string& label) const;
  void Launch() const;
  Task<> DisableButton();

  std::string url;
  Ref<AudioSource> audioSource;
  Asset<AudioClip> clickSound;
};

}  // namespace TesselUtils::Shelf
