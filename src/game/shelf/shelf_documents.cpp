// The records of `ShelfData`, and how they are read from the service's documents.

#include <nlohmann/json.hpp>

#include "game/shelf/shelf_data.h"

namespace TesselUtils::Shelf {
namespace {

using Json = nlohmann::json;

// Far beyond any real shelf.
constexpr std::size_t kMaxApps = 200;
// Limits the metadata's md5, which ends up in the preferences, and each app's bundleId. A longer
// one makes the whole document invalid; it is not cut.
constexpr std::size_t kMaxSavedTextBytes = 255;

/// An absent or null key leaves the field alone. Throws when either side has the wrong type.
template <class T>
void Read(const Json& record, const char* key, T& field) {
  // get_ref throws if the record is not an object, which is how a document or an app of another
  // kind is rejected. The exception passes through ReadApp and is caught in the two Parse methods.
  const auto& fields = record.get_ref<const Json::object_t&>();
  const auto found = fields.find(key);
  if (found != fields.end() && !found->second.is_null()) found->second.get_to(field);
}

void ReadScore(const Json& record, const char* key, int& score) {
  // Read as a double so that fractions and numbers beyond an int are accepted, then clamped, since
  // converting an out-of-range double to int is undefined. 7.9 becomes 7 and 3e9 becomes
  // 2147483647. An absent key gives back the score that was passed in.
  double number = score;
  Read(record, key, number);
  score = static_cast<int>(std::clamp<double>(number, INT_MIN, INT_MAX));
}

ShelfData::App ReadApp(const Json& record) {
  // No key is required: what the record leaves out keeps the default of ShelfItemInfo, such as -1
  // for score.
  auto app = std::make_shared<ShelfData::ShelfItemInfo>();
  Read(record, "bundleId", app->bundleId);
  Read(record, "title", app->title);
  Read(record, "description", app->description);
  Read(record, "featured_title", app->featured_title);
  Read(record, "featured_description", app->featured_description);
  Read(record, "icon", app->icon);
  Read(record, "banner", app->banner);
  Read(record, "url", app->url);
  ReadScore(record, "serverDefinedScore", app->serverDefinedScore);
  ReadScore(record, "score", app->score);
  Read(record, "countries", app->countries);
  return app;
}

}  // namespace

// The parameters hide the members of the same names, so each initialiser moves from its parameter.
// The score given here goes to score, and serverDefinedScore stays 0.
ShelfData::ShelfItemInfo::ShelfItemInfo(std::string bundleId, std::string title,
                                        std::string description, std::string featuredTitle,
                                        std::string featuredDescription, std::string icon,
                                        std::string banner, std::string url, int score,
                                        std::vector<std::string> countries)
    : bundleId(std::move(bundleId)),
      title(std::move(title)),
      description(std::move(description)),
      featured_title(std::move(featuredTitle)),
      featured_description(std::move(featuredDescription)),
      icon(std::move(icon)),
      banner(std::move(banner)),
      url(std::move(url)),
      score(score),
      countries(std::move(countries)) {}

std::optional<ShelfData::MetaJson> ShelfData::MetaJson::Parse(const std::string& text) {
  // Checked before parsing, so an oversized text costs no parsing time or memory.
  if (text.size() > ShelfData::kLargestDocumentBytes) return std::nullopt;
  try {
    const Json document = Json::parse(text);
    MetaJson meta;
    // Missing keys leave empty texts, and the result still counts as parsed. OnRequestCompleted is
    // what turns away metadata with nothing in it.
    Read(document, "md5", meta.md5);
    Read(document, "root", meta.root);
    Read(document, "data", meta.data);
    if (meta.md5.size() > kMaxSavedTextBytes) return std::nullopt;
    return meta;
  } catch (const Json::exception&) {
    return std::nullopt;
  }
}

std::optional<ShelfData::ContentJson> ShelfData::ContentJson::Parse(const std::string& text) {
  if (text.size() > ShelfData::kLargestDocumentBytes) return std::nullopt;
  try {
    const Json document = Json::parse(text);
    ContentJson content;
    Read(document, "badge", content.badge);
    // Read in place: copying a value recurses as deeply as the sender chose to nest it.
    if (const auto list = document.find("apps"); list != document.end() && !list->is_null()) {
      // 200 apps pass and 201 reject the document. A value that is not an array is caught by the
      // get_ref below, which throws.
      if (list->size() > kMaxApps) return std::nullopt;
      for (const Json& record : list->get_ref<const Json::array_t&>()) {
        // One record with a field of the wrong type throws out of the loop, so the document is
        // taken whole or not at all.
        content.apps.push_back(ReadApp(record));
        if (content.apps.back()->bundleId.size() > kMaxSavedTextBytes) return std::nullopt;
      }
    }
    return content;
  } catch (const Json::exception&) {
    return std::nullopt;
  }
}

}  // namespace TesselUtils::Shelf
