#pragma once

#include <map>
#include <optional>

#include "engine/assets/sprite.h"
#include "engine/services/web_request.h"
#include "game/core/engine.h"

namespace TesselUtils::Shelf {

/// The client of the shelf service, and the order in which its apps are offered.
///
/// Once a run it asks for the metadata, then for the content document unless that is cached, then
/// for the images, one request at a time. A failure goes to the log and ends its step; a cached
/// file is replaced only by a whole one that can be read.
class ShelfData : public Component {
 public:
  struct ShelfItemInfo {
    ShelfItemInfo() = default;
    ShelfItemInfo(std::string bundleId, std::string title, std::string description,
                  std::string featuredTitle, std::string featuredDescription, std::string icon,
                  std::string banner, std::string url, int score,
                  std::vector<std::string> countries);

    std::string bundleId;
    std::string title;
    std::string description;
    std::string featured_title;
    std::string featured_description;
    std::string icon;    ///< A file name, on the server and in the cache.
    std::string banner;  ///< Likewise.
    std::string url;     ///< Empty for an app without a store page.
    int serverDefinedScore = 0;
    int score = -1;
    std::vector<std::string> countries;  ///< Empty means everywhere.
  };
  /// The lists share their records, so a score written through one is seen through all.
  using App = std::shared_ptr<ShelfItemInfo>;
  using Apps = std::vector<App>;

  /// `Parse` gives none for a text that is not a JSON object, has a field of the wrong type, or is
  /// absurdly large.
  struct MetaJson {
    static std::optional<MetaJson> Parse(const std::string& text);

    std::string md5;   ///< Changes with the content document.
    std::string root;  ///< The images' address, without a slash at the end.
    std::string data;  ///< The content document's address.
  };
  struct ContentJson {
    static std::optional<ContentJson> Parse(const std::string& text);

    std::string badge;
    Apps apps;
    std::map<std::string, std::string> md5;
  };

  /// Far beyond any real shelf's metadata or content. More would hold up the menu, or swell the
  /// preferences until they can no longer be read.
  static constexpr std::size_t kLargestDocumentBytes = 1 << 20;

  static constexpr const char* _keyAppCount = "app_count";
  static constexpr int _installed = 1;
  static constexpr int _notInstalled = 0;

  /// In the document's order at first; after a rotation, what the screens show, best first.
  static inline Static<Apps> apps;
  static inline Static<bool> isAllShelfItemsDownloaded;
  static inline Static<Ref<ShelfData>> _instance;
  static inline Static<Asset<Sprite>> badgeSprite;
  static inline Static<bool> canShowShelf;
  static inline Static<std::string> badgeName;
  /// As of the last rotation.
  static inline Static<Apps> notInstalledApps;
  /// Set by a tap on an app, until its screen closes.
  static inline Static<bool> hasOpenedTheMarket;
  /// Always in the document's order.
  static inline Static<Apps> clonesApps;
  static inline Static<std::map<std::string, App>> shelfItemDictionary;
  static const std::vector<std::string>& AppsName();

  /// Throws for an app that was never listed.
  static App GetBundleIdInfo(const std::string& bundleId);
  /// The metadata's address. An empty code means the current language.
  static std::string GetShelfUrl(std::string languageShortCode);

  void CreatePathToSave();
  /// Starts the chain, whose later steps run on this component.
  Task<> DownloadMetaJson(std::string url, bool hasFallenBack = false);
  /// The shelf is worth offering when one of its apps is not installed.
  void CheckToShowShelf();

  /// Scores the apps, those that are not installed above the others, and gives the new `apps`.
  static const Apps& ShelfRotationLogic();
  /// An app's button was tapped, installed or not: it makes way for the others.
  static void OnNotInstalledAppHasOpened(const std::string& bundleId);
  /// A screen led by that app closes. Unless something was tapped, the app sinks a little.
  static void OnCloseForParents(const std::string& bundleId);

 protected:
  void OnStart() override;

 private:
  void OnRequestCompleted(const WebRequest& request, bool hasFallenBack);
  void ValidateShelfMetadata(const std::string& hash);
  Task<> LoadContentJson();
  Task<> OnContentJsonLoaded(WebRequest request);
  Task<> DownloadContentJson();
  Task<> OnContentJsonDownloaded();
  Task<> DownloadImages(Apps wanted);
  /// `place` is the most pixels that the picture fills where it is shown.
  Task<> DownloadImageAndSave(std::string iconName, bool isLast, bool isBadge, Vec2 place);
  static Task<> LoadBadgeFromCache(std::string path);
  static void ForgetApps();
  /// Clears the cache of what the content document no longer names.
  void TidyCache();
  /// Whether the cache has room for `name` at so many bytes, in place of the file of that name.
  /// To make it, what the view reaches later goes, and is not asked for again while the document
  /// stays; what comes sooner or as soon, or the content document, never goes. So nothing goes
  /// unless enough can.
  bool MakeRoom(const std::string& name, std::uintmax_t bytes);
  /// False when the text is no content document.
  static bool TakeContent(const std::string& text);
  std::string ContentPath() const;

  static Apps SortAppsByScore(Apps list);
  static Apps FilterAppsByStoreLocale();
  static void ResetScores();
  /// False when an app has come or gone since it was last seen, and the scores were reset.
  static bool RecordInstallStates();

  std::string _baseUrl;
  std::string _shelfUrl;
  std::string shefPersistantDataPath;
  std::string contentHash_;  ///< Saved only once the document that it stands for is in the cache.
};

}  // namespace TesselUtils::Shelf
