#include "game/flow/content_bundle_manager.h"

#include <filesystem>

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
/// A copy that the server gave where the cache held one already, which takes the cached copy's
/// place only once it has led to the menu.
engine::BundleCache::Key CandidateKey(const std::string& name) {
  return {name + "-scene", "candidate"};
}

/// Beside the cache, the name of the last bundle that led to a menu.
std::string LastGoodFile() { return engine::TheBundleCache().Folder() + "/menu-bundle"; }
/// And of one that is on its way there, which a start that ends first leaves behind.
std::string OnTrialFile() { return engine::TheBundleCache().Folder() + "/trial-bundle"; }
/// And of one with a refused pack, for which the server is asked first at the next start.
std::string AskAgainFile() { return engine::TheBundleCache().Folder() + "/ask-again-bundle"; }

bool Names(const std::string& file, const std::string& name) {
  return engine::ReadFile(file, 256) == name;
}

void Write(const std::string& file, const std::string& name) {
  if (const auto error = engine::ReplaceFile(file, name)) {
    Log("Cannot keep the name of the bundle " + name + ": " + error.message());
  }
}

void Forget(const std::string& file) {
  std::error_code ignored;
  std::filesystem::remove(file, ignored);
}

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
  if (refused->contains(name)) co_return OnLoadFailed();

  const std::string address =
      url->value_or(engine::TheBuildSettings().contentUrl) + name + ".bundle";
  Log("url: " + address);
  // A copy with a refused pack serves only where the server gives no sound one, and until that
  // one has led to the menu.
  const engine::BundleCache& cache = engine::TheBundleCache();
  const bool again = Names(AskAgainFile(), name) && InternetManager::IsInternetWorking() &&
                     cache.Holds(CacheKey(name));
  engine::BundleRequest request(address, name, again ? CandidateKey(name) : CacheKey(name),
                                again ? cache.PathOf(CacheKey(name)) : "");
  // A cached bundle needs no network and shows no progress; nor does the check of one that came.
  while (!request.Done()) {
    if (request.Downloading()) {
      if (!again && !InternetManager::IsInternetWorking()) co_return OnLoadFailed();
      Log("Progres: " + engine::ToText(request.Progress()));
      showProgress(request.Progress());
    }
    co_await engine::NextFrame();
  }
  co_await engine::NextFrame();

  const Bundle bundle = request.Finish();
  if (!bundle) co_return OnLoadFailed();
  Hold(bundle);
  candidate = again && !request.Cached();
  if (again && !*candidate) Forget(cache.PathOf(CandidateKey(name)));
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

void ContentBundleManager::BeginTrial() {
  if (!*activeBundle) return;
  const std::string& name = (*activeBundle)->Name();
  // One that has led to the menu is proven: a start that ends on its way to a scene, as when the
  // app is closed during a fade, costs it no second download. A candidate is asked for again
  // until it has led there.
  if (!Proven() && !*candidate) Write(OnTrialFile(), name);
}

void ContentBundleManager::EndTrial() { Forget(OnTrialFile()); }

void ContentBundleManager::RetryFailedTrial(const std::string& name) {
  if (!Names(OnTrialFile(), name)) return;
  Log("The bundle " + name + " did not lead to a scene, and is asked for again");
  ForgetCached(name);
}

void ContentBundleManager::ReachedTheMenu() {
  const Bundle& bundle = *activeBundle;
  if (!bundle) return;
  reached = bundle->Name();
  if (std::exchange(*candidate, false)) {
    const engine::BundleCache& cache = engine::TheBundleCache();
    std::error_code error;
    // The open file serves on under its new name.
    std::filesystem::rename(cache.PathOf(CandidateKey(bundle->Name())),
                            cache.PathOf(CacheKey(bundle->Name())), error);
    if (error) Log("Cannot keep the bundle " + bundle->Name() + ": " + error.message());
    Forget(AskAgainFile());
  }
  if (LastGood() == bundle->Name()) return;
  Write(LastGoodFile(), bundle->Name());
  ForgetEarlierContent(bundle->Name());
}

bool ContentBundleManager::Proven() {
  const Bundle& bundle = *activeBundle;
  return bundle && !*candidate && (*reached == bundle->Name() || LastGood() == bundle->Name());
}

void ContentBundleManager::AskAgain() {
  if (*activeBundle && !Names(AskAgainFile(), (*activeBundle)->Name())) {
    Write(AskAgainFile(), (*activeBundle)->Name());
  }
}

engine::Task<bool> ContentBundleManager::LetGo(bool passing) {
  if (!*activeBundle) co_return false;
  const std::string name = (*activeBundle)->Name();
  Log("The bundle " + name + " is let go of");
  refused->insert(name);
  if (Proven()) {
    // It is what the child has had: kept, since nothing else is known to be better.
    if (!passing) AskAgain();
    Hold(nullptr);
    co_return false;
  }
  const bool wasCandidate = *candidate;
  Hold(nullptr);
  engine::UnloadUnusedAssets();
  const engine::BundleCache& cache = engine::TheBundleCache();
  std::string earlier = LastGood();
  std::string earlierPath = cache.PathOf(CacheKey(earlier));
  if (wasCandidate) {
    // The copy that it was to replace has led to the menu, and serves on. The server is asked
    // again at the next start.
    if (!passing) Forget(cache.PathOf(CandidateKey(name)));
    earlier = name;
    earlierPath = cache.PathOf(CacheKey(name));
  } else {
    // Memory that ran short, or a file unreadable this time, says nothing against the bundle:
    // its copy is kept, and tried again at the next start.
    passing ? EndTrial() : ForgetCached(name);
    if (earlier.empty() || refused->contains(earlier)) co_return false;
  }
  engine::BundleCheck check(earlier, earlierPath);
  while (!check.Done()) co_await engine::NextFrame();
  const Bundle bundle = check.Take();
  if (!bundle) {
    // Kept all the same: the check may have failed for want of memory. A newer bundle that leads
    // to the menu makes it go.
    refused->insert(earlier);
    co_return false;
  }
  Hold(bundle);
  Log("The earlier bundle " + earlier + " serves instead");
  co_return true;
}

std::string ContentBundleManager::LastGood() {
  const std::string name = engine::ReadFile(LastGoodFile(), 256).value_or("");
  return engine::IsPlainName(name) ? name : "";
}

void ContentBundleManager::ForgetCached(const std::string& name) {
  engine::TheBundleCache().Clear(
      [own = CacheKey(name).entry](const std::string& entry) { return entry == own; });
  if (LastGood() == name) Forget(LastGoodFile());
  if (Names(OnTrialFile(), name)) Forget(OnTrialFile());
  if (Names(AskAgainFile(), name)) Forget(AskAgainFile());
}

bool ContentBundleManager::IsHeld(const std::string& name) {
  return *activeBundle && (*activeBundle)->Name() == name;
}

void ContentBundleManager::Hold(Bundle bundle) {
  candidate = false;
  if (*activeBundle) engine::TheResources().Unmount(*activeBundle);
  if (bundle) engine::TheResources().Mount(bundle);
  activeBundle = std::move(bundle);
}

}  // namespace TesselUtils
