#include "engine/assets/sprite.h"

#include <nlohmann/json.hpp>

#include <cmath>

#include "engine/app.h"
#include "engine/assets/resources.h"
#include "engine/base/frame.h"
#include "engine/base/log.h"
#include "engine/ports/screen.h"
#include "engine/scene/camera.h"

namespace engine {
namespace {

using nlohmann::json;

/// Bounds of what a sheet may claim. The baker's largest page is 2541 pixels wide, and its largest
/// sheet holds 44 sprites.
constexpr float kLargestPage = 8192;
constexpr std::size_t kMostPages = 64;
constexpr std::size_t kMostSprites = 1000;
/// Of its file, which holds a few hundred bytes for each sprite. The baker's largest has 10 KB.
constexpr std::size_t kLargestSheetBytes = 1 << 20;
/// Canvas units, either way from the sheet's origin.
constexpr float kFarthest = 100'000;

/// What is wrong with a sheet that parses.
struct Refusal : std::runtime_error {
  using std::runtime_error::runtime_error;
};

[[noreturn]] void Refuse(const std::string& what) { throw Refusal(what); }

float Finite(const json& number, float largest = kFarthest) {
  const double value = number.get<double>();
  if (!std::isfinite(value) || std::abs(value) > largest)
    Refuse(number.dump() + " is out of range");
  return static_cast<float>(value);
}

Vec2 Pair(const json& numbers, int first = 0, float largest = kFarthest) {
  return {Finite(numbers.at(first), largest), Finite(numbers.at(first + 1), largest)};
}

std::size_t Count(const json& list, std::size_t most, const char* what) {
  if (!list.is_array() || list.size() > most) Refuse(std::string("too many ") + what);
  return list.size();
}

Sheet ParseSheet(const json& index, const std::string& folder) {
  std::array<float, kDensities> densities = kUsualDensities;
  for (int density = 0; density < kDensities; ++density) {
    const json& entry = index.at("densities").at(density);
    if (entry.contains("texelsPerUnit")) densities[density] = Finite(entry["texelsPerUnit"], 100);
    if (densities[density] <= 0 || (density > 0 && densities[density] < densities[density - 1]))
      Refuse("its densities are out of order");
  }
  // A sheet baked for a place that draws its sprites smaller says how large they are drawn at
  // most, and its densities are smaller by as much: it takes the pages that a sheet of sprites
  // drawn at their own size would take.
  float drawnAt = 1;
  if (index.contains("drawnAt")) drawnAt = Finite(index["drawnAt"], 100);
  if (!(drawnAt > 0)) Refuse("it is drawn at no size");
  const PageSize taken = ChoosePageSize(ScreenPixels() * drawnAt, densities);
  std::array<std::vector<std::shared_ptr<Page>>, kDensities> pages;
  std::array<std::vector<Vec2>, kDensities> sizes;
  for (int density = 0; density < kDensities; ++density) {
    const json& listed = index.at("densities").at(density).at("pages");
    Count(listed, kMostPages, "pages");
    const float share = density == taken.density ? taken.share : 1;
    for (const json& page : listed) {
      const Vec2 size = Pair(page.at("size"), 0, kLargestPage);
      if (size != glm::floor(size) || size.x < 1 || size.y < 1) Refuse("a page has no pixels");
      sizes[density].push_back(size);
      pages[density].push_back(
          std::make_shared<Page>(folder + page.at("file").get<std::string>(), size, share));
    }
  }
  Sheet sheet{Pair(index.at("size"))};
  Count(index.at("sprites"), kMostSprites, "sprites");
  for (const json& entry : index.at("sprites")) {
    Sprite& sprite = sheet.sprites.emplace_back();
    sprite.shown = taken.density;
    sprite.name = entry.at("id");
    sprite.bounds = {Pair(entry.at("bounds")), Pair(entry.at("bounds"), 2)};
    if (sprite.bounds.max.x < sprite.bounds.min.x || sprite.bounds.max.y < sprite.bounds.min.y) {
      Refuse("the bounds of " + sprite.name + " are turned inside out");
    }
    sprite.pivot = Pair(entry.at("pivot"));
    sprite.hidden = entry.value("hidden", false);
    if (entry.contains("border")) sprite.border = {Pair(entry["border"]), Pair(entry["border"], 2)};
    if (entry.contains("data")) {
      for (const auto& [key, value] : entry["data"].items()) sprite.attributes[key] = value;
    }
    for (int density = 0; density < kDensities; ++density) {
      const json& frame = entry.at("frames").at(density);
      const json& listed = frame.at("page");
      if (!listed.is_number_unsigned() || listed.get<std::size_t>() >= sizes[density].size()) {
        Refuse("there is no page " + listed.dump());
      }
      const std::size_t page = listed;
      const Vec2 size = sizes[density][page];
      const Vec2 corner = Pair(frame.at("rect"), 0, kLargestPage);
      const Vec2 extent = Pair(frame.at("rect"), 2, kLargestPage);
      if (glm::any(glm::lessThan(corner, Vec2(0))) || glm::any(glm::lessThan(extent, Vec2(0))) ||
          glm::any(glm::greaterThan(corner + extent, size))) {
        Refuse("a frame of " + sprite.name + " lies outside its page");
      }
      sprite.frames[density] = {pages[density][page], {corner / size, (corner + extent) / size}};
    }
  }
  for (std::size_t i = 0; i < sheet.sprites.size(); ++i) {
    sheet.index.emplace(sheet.sprites[i].name, i);
  }
  return sheet;
}

}  // namespace

PageSize ChoosePageSize(Vec2 screenPixels, const std::array<float, kDensities>& densities) {
  // The canvas stands on the screen's shorter side.
  const float needed = std::min(screenPixels.x, screenPixels.y) / kCanvasHeight;
  // Stretched by less than a tenth, a page looks as sharp as the screen: the smaller pages serve
  // screens of up to 816 pixels, 800 among them. The larger would hold three times their texels.
  constexpr float kUnseenStretch = 1.08f;
  PageSize taken{kDensities - 1};
  while (taken.density > 0 && densities[taken.density - 1] * kUnseenStretch >= needed) {
    --taken.density;
  }
  // A page a little larger than the screen needs is kept as it was baked, since each step of
  // scaling softens it; one that holds twice as many texels as the screen shows is not.
  constexpr float kMostShareKept = 0.5f;
  const float share = needed / densities[taken.density];
  if (share * share <= kMostShareKept) taken.share = share;
  return taken;
}

Vec2 Page::TexturePixels() const {
  return share_ < 1 ? glm::max(glm::ceil(pixels_ * share_), Vec2(1)) : pixels_;
}

const std::shared_ptr<Texture>& Page::Get() {
  if (std::exchange(tried_, true)) return texture_;
  if (auto bytes = TheResources().TryRead(file_)) {
    texture_ = TheDevice().screen.DecodeAhead(std::move(*bytes), TexturePixels());
  }
  if (!texture_) LogError(file_ + " is missing or not a picture");
  return texture_;
}

Asset<Sprite> Sprite::Read(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash != path.npos && TheResources().Has(path.substr(0, slash) + ".sheet")) {
    const auto sheet = Load<Sheet>(path.substr(0, slash));
    if (const Sprite* sprite = sheet->Find(path.substr(slash + 1))) return {sheet, sprite};
  } else if (TheResources().Has(path + ".sheet")) {
    const auto sheet = Load<Sheet>(path);
    if (sheet->sprites.size() == 1) return {sheet, &sheet->sprites.front()};
  }
  throw ContentError("there is no sprite " + path);
}

Asset<Sprite> Sprite::Whole(std::shared_ptr<Texture> texture, std::string name) {
  const Vec2 half = texture->Size() * 0.5f;
  auto sprite = std::make_shared<Sprite>(std::move(name), Rect{-half, half});
  sprite->frames.fill({std::make_shared<Page>(std::move(texture)), {{0, 0}, {1, 1}}});
  return sprite;
}

std::string_view Sprite::Attribute(std::string_view key) const {
  const auto found = attributes.find(key);
  return found == attributes.end() ? std::string_view() : found->second;
}

Asset<Sheet> Sheet::Read(const std::string& path) {
  try {
    const std::string text = TheResources().Read(path + ".sheet");
    if (text.size() > kLargestSheetBytes) Refuse("it is too large");
    return std::make_shared<Sheet>(
        ParseSheet(json::parse(text), path.substr(0, path.rfind('/') + 1)));
  } catch (const json::exception& failure) {
    throw ContentError(path + ".sheet: " + failure.what());
  } catch (const Refusal& refusal) {
    throw ContentError(path + ".sheet: " + refusal.what());
  }
}

const Sprite* Sheet::Find(std::string_view name) const {
  const auto found = index.find(name);
  return found == index.end() ? nullptr : &sprites[found->second];
}

void Sheet::ReleaseTextures() const {
  for (const Sprite& sprite : sprites) {
    for (const Sprite::Frame& frame : sprite.frames) frame.page->Release();
  }
}

}  // namespace engine
