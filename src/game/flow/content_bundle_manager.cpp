#include "game/flow/content_bundle_manager.h"

#include "engine/app.h"
#include "engine/assets/data.h"
#include "engine/assets/resources.h"
#include "engine/base/log.h"
#include "engine/ports/phone.h"
#include "engine/services/files.h"
#include "engine/services/services.h"
#include "engine/services/web_request.h"
#include "game/core/native_bindings.h"
#include "game/core/screen_utils.h"

engine::Asset<BundlesController> BundlesController::Read(const std::string& path) {
  const engine::Data data = engine::Data::Load(path);
  data.AllowOnly({"scenesAsSeperateBundles", "productName"});
  const engine::Data* separate = data.Find("scenesAsSeperateBundles");
  return std::make_shared<BundlesController>(!separate || separate->Flag(),
                                             data["productName"].Text());
}

namespace TesselUtils {
namespace {

using engine::Log;

std::string PlatformFolder() {
  return engine::ThePhone().Kind() == engine::Platform::IPhone ? "ios" : "android";
}

/// The version never changes, so a cached bundle serves every later build.
engine::BundleCache::Key CacheKey(const std::string& name) { return {name + "-scene"}; }

}  // namespace

LUMO_COMPONENT(ContentBundleManager);

void ContentBundleManager::Describe(engine::Fields& fields) {
  fields("testPlatform", testPlatform)("testBuildNumber", testBuildNumber);
}

void ContentBundleManager::OnStart() {
  const bool preview = engine::ThePhone().Kind() == engine::Platform::Editor;
  const engine::BuildSettings& build = engine::TheBuildSettings();
  url = build.contentUrl + build.applicationId + "/" + (preview ? testPlatform : PlatformFolder()) +
        "/" + (preview ? testBuildNumber : MyNativeBindings::GetBuildNumber()) + "/";
  Log("URL CDN: " + **url);
  AddCacheAtPath(engine::PersistentDataFolder());
}

void ContentBundleManager::AddCacheAtPath(const std::string& path) {
  engine::MakeFolder(path);
  if (const engine::BundleCache cache(path); cache.Valid()) engine::TheBundleCache() = cache;
}

engine::Task<> ContentBundleManager::DownloadBundle(std::string name,
                                                    engine::CallbackOf<float> showProgress,
                                                    engine::CallbackOf<Bundle, bool> onCompleteLoad,
                                                    engine::Callback OnLoadFailed) {
  if (IsHeld(name)) co_return onCompleteLoad(*activeBundle, true);
  Hold(nullptr);

  const std::string address =
      url->value_or(engine::TheBuildSettings().contentUrl) + name + ".bundle";
  Log("url: " + address);
  engine::BundleRequest request(address, name, CacheKey(name));
  // A cached bundle needs no network and shows no progress; nor does the check of one that came.
  while (!request.Done()) {
    if (request.Downloading()) {
      if (!InternetManager::IsInternetWorking()) co_return OnLoadFailed();
      Log("Progres: " + engine::ToText(request.Progress()));
      showProgress(request.Progress());
    }
    co_await engine::NextFrame();
  }
  co_await engine::NextFrame();

  const Bundle bundle = request.Finish();
  if (!bundle) co_return OnLoadFailed();
  Hold(bundle);
  onCompleteLoad(bundle, request.Cached());
}

bool ContentBundleManager::IsBundleDownloaded(const std::string& name) {
  return engine::TheBundleCache().Holds(CacheKey(name));
}

void ContentBundleManager::ForgetEarlierContent(const std::string& name) {
  const std::string stem = name.substr(0, name.rfind('-') + 1);
  if (stem.empty()) return;
  engine::TheBundleCache().Clear([&stem, own = CacheKey(name).entry](const std::string& entry) {
    return entry != own && entry.size() == own.size() && entry.starts_with(stem);
  });
}

engine::Task<> ContentBundleManager::LoadLocalBundle(std::string name,
                                                     engine::CallbackOf<Bundle> onCompleteLoad,
                                                     engine::Callback OnLoadFailed) {
  if (IsHeld(name)) co_return onCompleteLoad(*activeBundle);
  Hold(nullptr);

  // The check holds the shipped resources, and reads them on its own thread.
  engine::BundleCheck check(
      name, [shipped = engine::TheDevice().shipped,
             path = PlatformFolder() + "/" + name + ".bundle"] { return shipped->Read(path); });
  do {
    co_await engine::NextFrame();
  } while (!check.Done());
  const Bundle bundle = check.Take();
  if (!bundle) {
    OnLoadFailed();
    co_return Log("Failed to load the bundle " + name);
  }
  Hold(bundle);
  onCompleteLoad(bundle);
}

bool ContentBundleManager::IsHeld(const std::string& name) {
  return *activeBundle && (*activeBundle)->Name() == name;
}

void ContentBundleManager::Hold(Bundle bundle) {
  if (*activeBundle) engine::TheResources().Unmount(*activeBundle);
  if (bundle) engine::TheResources().Mount(bundle);
  activeBundle = std::move(bundle);
}

}  // namespace TesselUtils
