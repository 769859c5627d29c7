#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>

#include "engine/scene/fields.h"

namespace engine {
class ContentBundle;
}

/// The shipped resource that names the game's content bundle:
/// `engine::Load<BundlesController>("BundlesController")`.
struct BundlesController {
  static engine::Asset<BundlesController> Read(const std::string& path);

  bool scenesAsSeperateBundles = true;
  std::string productName;
};

namespace TesselUtils {

/// Downloads and caches content bundles, and holds one at a time, whose scenes and assets are then
/// found like the app's own. The component's start fixes the server's folder and the cache.
class ContentBundleManager : public engine::Component {
 public:
  using Bundle = std::shared_ptr<engine::ContentBundle>;

  void Describe(engine::Fields& fields) override;

  /// `onCompleteLoad` learns whether the bundle was there without a download; then no progress is
  /// shown. Nothing retries after a failure.
  static engine::Task<> DownloadBundle(std::string name, engine::CallbackOf<float> showProgress,
                                       engine::CallbackOf<Bundle, bool> onCompleteLoad,
                                       engine::Callback OnLoadFailed);
  /// Whether the cache holds the bundle's entry. It is judged only when it is used.
  static bool IsBundleDownloaded(const std::string& name);
  /// The game's bundle is named by its content, so each update would leave the last one in the
  /// cache. Deletes the entries that differ from `name` only in the hash after its last dash.
  static void ForgetEarlierContent(const std::string& name);
  /// A scene of the held bundle is on its way. Until `EndTrial`, a file beside the cache names the
  /// bundle, so that a start that ends meanwhile, by a crash or a kill too, leaves word of it; but
  /// not for a bundle that has led to the menu already (`Proven`).
  static void BeginTrial();
  static void EndTrial();
  /// When the last start ended on the way to a scene of this bundle, deletes its cached copy, so
  /// that this start asks the server again.
  static void RetryFailedTrial(const std::string& name);
  /// The held bundle has led to a menu that takes touches: it is the one to fall back on from now
  /// on, and the earlier ones are forgotten.
  static void ReachedTheMenu();
  /// Whether the held bundle has led to a menu, in this run or an earlier one.
  static bool Proven();
  /// A pack of the held bundle, which has led to the menu, was refused. The bundle is kept for its
  /// other packs, and the next start asks the server for it before it takes the cached copy. A
  /// sound answer serves instead, and takes the copy's place once it has led to the menu; offline,
  /// or where the answer fails, the cached copy serves.
  static void AskAgain();
  /// The held bundle cannot be used here: its data was refused, or a start with it did not reach
  /// the menu. Unloads it; this run it is not asked for again. One that has led to a menu is kept,
  /// and asked for again. One that has not is deleted from the cache, so that the next start asks
  /// the server again, unless what failed was `passing`. Then holds the last bundle that reached
  /// the menu instead, where the cache has a sound one, and says whether it does.
  static engine::Task<bool> LetGo(bool passing);
  /// Loads a bundle that came with the app.
  static engine::Task<> LoadLocalBundle(std::string name, engine::CallbackOf<Bundle> onCompleteLoad,
                                        engine::Callback OnLoadFailed);
  void AddCacheAtPath(const std::string& path);

  static inline engine::Static<Bundle> activeBundle;

  // In place of the real ones, in a developer's preview.
  std::string testPlatform = "ios";
  std::string testBuildNumber = "820";

 protected:
  void OnStart() override;

 private:
  static bool IsHeld(const std::string& name);
  /// What `ReachedTheMenu` last wrote, or nothing.
  static std::string LastGood();
  static void ForgetCached(const std::string& name);
  /// Unloads the bundle held so far, with its assets.
  static void Hold(Bundle bundle);

  /// The folder of this build's bundles. Until the component starts, the bare content address
  /// serves.
  static inline engine::Static<std::optional<std::string>> url;
  /// The bundles let go of in this run.
  static inline engine::Static<std::set<std::string>> refused;
  /// The bundle that led to the menu in this run, whether or not that could be written down.
  static inline engine::Static<std::string> reached;
  /// The held bundle is a new copy from the server of one that the cache holds, and has not yet
  /// led to the menu.
  static inline engine::Static<bool> candidate;
};

}  // namespace TesselUtils
