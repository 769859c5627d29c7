/*
 * Fetches the shelf's documents and pictures into the cache and decides whether the shelf can be
 * shown. OnStart begins a chain of coroutines: the metadata gives a hash and two addresses, the
 * hash chooses between the cached content document and a download, and the content names the badge
 * and the apps' pictures. The app lists and flags are static and shared between instances, while
 * the addresses and the hash belong to the component that runs the chain. TakeContent must succeed
 * before TidyCache or a picture request, since it supplies the names that they use.
 */
#include "game/shelf/shelf_data.h"

#include <algorithm>
#include <cstdint>
#include <set>

#include "engine/ports/phone.h"
#include "engine/services/files.h"
#include "engine/services/localisation.h"
#include "engine/services/preferences.h"
#include "engine/services/services.h"
#include "game/core/native_bindings.h"
#include "game/shelf/shelf_cache.h"

namespace TesselUtils::Shelf {

LUMO_COMPONENT(ShelfData);

namespace {

constexpr char kHashKey[] = "shelf-hash";
constexpr char kInvalidJson[] = "Invalid JSON";

bool Contains(const std::string& text, std::string_view part) {
  return text.find(part) != text.npos;
}

// Without a slash, rfind gives npos, and npos + 1 wraps to 0, so the whole text comes back.
// "a/b/c.json" gives "c.json", and a text that ends in a slash gives an empty name.
std::string LastSegment(const std::string& url) { return url.substr(url.rfind('/') + 1); }

void LogFailure(const std::string& url, const std::string& error) {
  Log(LastSegment(url) + ": Error: " + error);
}

bool IsWebAddress(const std::string& url) {
  const std::string lower = ToLower(url);
  return lower.starts_with("http://") || lower.starts_with("https://");
}

std::string PlatformWord() {
  if (ThePhone().Kind() != Platform::Android) return "ios";
  return TheBuildSettings().amazonStore ? "amazon" : "android";
}

// The Chinese codes must match exactly, while the others match anywhere in the code, so "fr-CA"
// becomes "fr". A code that fits no case passes through unchanged.
std::string ServiceLanguage(const std::string& code) {
  if (code == "zh-CN") return "zh-hans";
  if (code == "zh-TW" || code == "zh") return "zh-hant";
  if (Contains(code, "fr")) return "fr";
  if (Contains(code, "nl")) return "nl";
  if (Contains(code, "he") || Contains(code, "iw")) return "iw";
  return code;
}

/// Puts a download into the cache if it went well, and otherwise says why not.
std::string Keep(const WebRequest& request, const std::string& path) {
  // An empty result means success, which is what DownloadContentJson tests. A failed request
  // returns before the write, so the file already in the cache stays as it was.
  if (!request.Error().empty()) return request.Error();
  const std::error_code error = ReplaceFile(path, request.Text());
  return error ? "Cannot write " + path + ": " + error.message() : "";
}

}  // namespace

const std::vector<std::string>& ShelfData::AppsName() { return TheBuildSettings().ownApps; }

ShelfData::App ShelfData::GetBundleIdInfo(const std::string& bundleId) {
  return shelfItemDictionary->at(bundleId);
}

std::string ShelfData::GetShelfUrl(std::string languageShortCode) {
  if (languageShortCode.empty()) languageShortCode = TheLocalisation().CurrentLanguageCode();
  Log("languageShortCode: " + languageShortCode);
  return TheBuildSettings().shelfUrl + "/shelf/v3/" + PlatformWord() + "/metadata." +
         ServiceLanguage(languageShortCode) + ".json";
}

void ShelfData::OnStart() {
  // The flag is static, so a component that starts after CheckToShowShelf has run fetches nothing.
  // One that starts sooner begins a chain of its own.
  if (*isAllShelfItemsDownloaded) return;
  if (!*_instance) {
    object().KeepAcrossScenes();
    _instance = this;
  }
  CreatePathToSave();
  StartRoutine(DownloadMetaJson(GetShelfUrl("")));
}

void ShelfData::CreatePathToSave() {
  shefPersistantDataPath = ShelfCache::Folder();
  if (const std::error_code error = MakeFolder(shefPersistantDataPath)) {
    Log("Cannot make " + shefPersistantDataPath + ": " + error.message());
  }
}

Task<> ShelfData::DownloadMetaJson(std::string url, bool hasFallenBack) {
  Log("url: " + url);
  // Being unreachable is only logged: the request goes out all the same, and its own result
  // decides.
  if (TheWeb().Reach() == Reachability::Unreachable) Log("Internet not working");
  const WebRequest request = co_await WebRequest::Get(url, kLargestDocumentBytes);
  if (request.NetworkError()) co_return LogFailure(url, request.Error());
  OnRequestCompleted(request, hasFallenBack);
}

void ShelfData::OnRequestCompleted(const WebRequest& request, bool hasFallenBack) {
  const std::string englishUrl = GetShelfUrl("en");
  if (request.Text().empty() || Contains(request.Text(), "Not Found")) {
    Log("JSON is empty");
    // The second call passes true, so the English document is tried once and a missing one ends
    // the chain instead of looping.
    if (!hasFallenBack) StartRoutine(DownloadMetaJson(englishUrl, true));
    return;
  }
  const auto meta = MetaJson::Parse(request.Text());
  if (!meta || (meta->md5.empty() && meta->root.empty() && meta->data.empty())) {
    return Log(kInvalidJson);
  }
  // Only a shelf that is itself on the device may point at the device's files.
  if (!request.Url().starts_with("file://")) {
    for (const std::string& address : {meta->root, meta->data}) {
      if (!IsWebAddress(address)) return Log("Refused \"" + address + "\": not a web address");
    }
  }
  // Both addresses must be set before ValidateShelfMetadata, which starts coroutines that read
  // them.
  _baseUrl = meta->root + "/";
  _shelfUrl = meta->data;
  ValidateShelfMetadata(meta->md5);
}

void ShelfData::ValidateShelfMetadata(const std::string& hash) {
  ForgetApps();
  // Stopping at a name that has no path in the cache is what lets ContentPath call value() in the
  // later steps without throwing.
  if (!ShelfCache::PathOf(LastSegment(_shelfUrl))) return;
  contentHash_ = hash;
  const Preferences& saved = ThePreferences();
  // With "a1" saved, metadata that says "a1" loads the cached file, and metadata that says "b2"
  // downloads. A matching hash whose file has gone downloads too.
  const bool cached =
      saved.Has(kHashKey) && saved.GetText(kHashKey) == hash && FileExists(ContentPath());
  StartRoutine(cached ? LoadContentJson() : DownloadContentJson());
}

std::string ShelfData::ContentPath() const {
  return ShelfCache::PathOf(LastSegment(_shelfUrl)).value();
}

Task<> ShelfData::LoadContentJson() {
  const WebRequest request =
      co_await WebRequest::Get("file://" + ContentPath(), kLargestDocumentBytes);
  if (request.NetworkError()) co_return LogFailure(_shelfUrl, request.Error());
  co_await OnContentJsonLoaded(request);
}

Task<> ShelfData::OnContentJsonLoaded(WebRequest request) {
  if (!TakeContent(request.Text())) {
    LogFailure(_shelfUrl, "The cached copy is damaged");
    co_return co_await DownloadContentJson();
  }
  TidyCache();
  co_await DownloadImageAndSave(*badgeName, false, true, ShelfCache::kIconPixels);
  // A refused picture counts as settled, because DownloadImageAndSave would return at once for it
  // and its app would stay incomplete.
  const auto settled = [](const std::string& name) {
    return ShelfCache::Has(name) || ShelfCache::Refused(name);
  };
  // A copy, so that erasing the settled apps does not take them off the shelf. If one app of three
  // lacks its banner, both pictures of that app alone are requested.
  Apps incomplete = *apps;
  std::erase_if(incomplete,
                [&](const App& app) { return settled(app->icon) && settled(app->banner); });
  if (!incomplete.empty()) co_return co_await DownloadImages(incomplete);
  Log("all shelf items are loaded/downloaded");
  CheckToShowShelf();
}

Task<> ShelfData::DownloadContentJson() {
  const WebRequest request = co_await WebRequest::Get(_shelfUrl, kLargestDocumentBytes);
  // Parsed before it is kept, so a reply that is no content document does not replace the cached
  // one. A failed request is not called garbled, so its own error reaches the log.
  const bool garbled = request.Error().empty() && !ContentJson::Parse(request.Text());
  const std::string error = garbled ? kInvalidJson : Keep(request, ContentPath());
  if (!error.empty()) co_return LogFailure(_shelfUrl, error);
  // A copy that was lost or damaged here says nothing of the pictures that the document names.
  if (ThePreferences().GetText(kHashKey) != contentHash_) ShelfCache::ForgetRefusals();
  // Saved after the file is in place and after the comparison above, which needs the old hash. A
  // stop between the two writes leaves the old hash, so the next start downloads again; the
  // opposite order could pair the new hash with the old file.
  ThePreferences().SetText(kHashKey, contentHash_);
  co_await OnContentJsonDownloaded();
}

Task<> ShelfData::OnContentJsonDownloaded() {
  ForgetApps();
  const WebRequest request =
      co_await WebRequest::Get("file://" + ContentPath(), kLargestDocumentBytes);
  if (!request.Error().empty()) co_return LogFailure(_shelfUrl, request.Error());
  if (!TakeContent(request.Text())) co_return LogFailure(_shelfUrl, kInvalidJson);
  TidyCache();
  co_await DownloadImageAndSave(*badgeName, false, true, ShelfCache::kIconPixels);
  // The whole list goes in, cached or not, so a picture that changed under the same name is
  // fetched again.
  co_await DownloadImages(*apps);
}

void ShelfData::TidyCache() {
  std::set<std::string> named{LastSegment(_shelfUrl), *badgeName};
  for (const App& app : *apps) named.insert({app->icon, app->banner});
  ShelfCache::KeepOnly(named);
}

bool ShelfData::MakeRoom(const std::string& name, std::uintmax_t bytes) {
  std::map<std::string, std::uintmax_t> sizes = ShelfCache::Sizes();
  // The new file replaces its namesake, whose size must not count as well. With a limit of 100, 90
  // bytes in other files and 20 new ones, the total is 110 and at least 10 must go.
  sizes.erase(name);
  std::uintmax_t total = bytes;
  for (const auto& [each, size] : sizes) total += size;
  if (total <= *ShelfCache::largestBytes) return true;

  // How soon each file is shown: the document and the badge at once, then each app's two as the
  // view reaches it, in the order of the last rotation or else the document's, then those of the
  // apps that it leaves out (this one, and those for other countries), and what the document does
  // not name, which may be left by a chain that ran beside this one, never.
  constexpr std::size_t kNever = SIZE_MAX;
  std::map<std::string, std::size_t> ranks{{LastSegment(_shelfUrl), 0}, {*badgeName, 0}};
  std::size_t rank = 1;
  for (const App& app : FilterAppsByStoreLocale()) {
    if (app->bundleId == TheBuildSettings().applicationId) continue;
    // emplace keeps the first rank, so a picture shared by two apps counts from its earliest
    // showing. An app's banner and icon have the same rank, since the increment comes after both.
    ranks.emplace(app->banner, rank);
    ranks.emplace(app->icon, rank++);
  }
  for (const App& app : *clonesApps) ranks.insert({{app->banner, rank}, {app->icon, rank}});
  const auto rankOf = [&](const std::string& each) {
    const auto found = ranks.find(each);
    return found == ranks.end() ? kNever : found->second;
  };

  std::vector<std::pair<std::size_t, std::string>> later;
  std::uintmax_t laterBytes = 0;
  for (const auto& [each, size] : sizes) {
    // An equal rank stays, so an icon cannot push out its own app's banner. A name that the
    // document lacks ranks kNever and can push out nothing.
    if (rankOf(each) <= rankOf(name)) continue;
    later.emplace_back(rankOf(each), each);
    laterBytes += size;
  }
  // Tested before the first removal. laterBytes is a part of total, so the subtraction cannot
  // wrap. With a total of 110 and a limit of 100, 30 later bytes are enough, but 5 would leave 105
  // and the new file is turned away.
  if (total - laterBytes > *ShelfCache::largestBytes) return false;
  std::ranges::sort(later, std::greater{});
  for (const auto& [laterRank, each] : later) {
    if (total <= *ShelfCache::largestBytes) break;
    ShelfCache::Remove(each);
    total -= sizes[each];
    // Without the mark, OnContentJsonLoaded would find the app incomplete and fetch the removed
    // picture again.
    if (laterRank != kNever) ShelfCache::Refuse(each);
    Log(each + " makes room for " + name);
  }
  return true;
}

void ShelfData::ForgetApps() {
  apps->clear();
  clonesApps->clear();
}

bool ShelfData::TakeContent(const std::string& text) {
  // Emptied before the parse, so a text that fails leaves no apps of an earlier document in the
  // lists.
  ForgetApps();
  const auto content = ContentJson::Parse(text);
  if (!content) return false;
  badgeName = content->badge;
  apps = content->apps;
  clonesApps = content->apps;
  // ForgetApps does not touch this map, so an app of an earlier document can still be looked up.
  // Of two records with one bundleId, the later wins.
  for (const App& app : content->apps) (*shelfItemDictionary)[app->bundleId] = app;
  return true;
}

/// `wanted` is a list of its own, because the menu may rotate `apps` meanwhile.
Task<> ShelfData::DownloadImages(Apps wanted) {
  for (const App& app : wanted) {
    co_await DownloadImageAndSave(app->banner, false, false, ShelfCache::kBannerPixels);
    // The last app's icon is requested after every other picture in the list, so it alone carries
    // the flag that leads to the final check.
    co_await DownloadImageAndSave(app->icon, app == wanted.back(), false, ShelfCache::kIconPixels);
  }
}

Task<> ShelfData::DownloadImageAndSave(std::string iconName, bool isLast, bool isBadge,
                                       Vec2 place) {
  const auto path = ShelfCache::PathOf(iconName);
  // What was refused, the badge too, stays settled until the document changes.
  if (!path || ShelfCache::Refused(iconName)) co_return;
  // Kept only as its decoder can show it in its place, so that what is cached is settled: it is
  // decoded where it is shown without ever being too large for it.
  // Named, since g++ 12 destroys a temporary of a co_await expression twice.
  WebRequest::Room room = [this, iconName](std::uintmax_t bytes) {
    return MakeRoom(iconName, bytes);
  };
  const WebRequest request =
      co_await WebRequest::GetPicture(_baseUrl + iconName, *path, place, std::move(room));
  // These two outcomes are remembered for the document's lifetime. Another error is just logged,
  // so the picture can be asked for again.
  if (request.Refused() || request.NoRoom()) ShelfCache::Refuse(iconName);
  if (request.NoRoom()) co_return Log("The shelf's pictures have no room for " + iconName);
  if (!request.Error().empty()) co_return Log(request.Error());

  const auto hasIcon = [](const App& app) { return ShelfCache::Has(app->icon); };
  // Looks at the icons of the current list, not at the banners, so a missing banner does not hold
  // the shelf back.
  if (isLast && std::ranges::all_of(*apps, hasIcon)) {
    Log("all items are downloaded");
    CheckToShowShelf();
  }
  if (isBadge) StartRoutine(LoadBadgeFromCache(*path));
}

Task<> ShelfData::LoadBadgeFromCache(std::string path) {
  const WebRequest request = co_await WebRequest::GetIntoTexture(
      "file://" + path,
      ShelfCache::PixelsOnThisScreen(ShelfCache::kBadgeUnits, ShelfCache::kIconPixels));
  if (request.GetTexture()) {
    badgeSprite = Sprite::Whole(request.GetTexture());
    co_return;
  }
  Log(request.Error());
  if (request.Refused()) ShelfCache::ForgetDamaged(LastSegment(path));
}

void ShelfData::CheckToShowShelf() {
  // An empty list, or one whose apps are all installed, leaves this false. The loop runs on after
  // the first hit, so each app that is not installed is logged.
  canShowShelf = false;
  for (const App& app : *apps) {
    if (MyNativeBindings::CanOpenApplication(app->bundleId)) continue;
    Log("apps[i]: " + app->bundleId);
    canShowShelf = true;
  }
  isAllShelfItemsDownloaded = true;
}

}  // namespace TesselUtils::Shelf
