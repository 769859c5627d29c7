#include "engine/assets/sprite.h"

#include <nlohmann/json.hpp>

#include "engine/app.h"
#include "engine/assets/resources.h"
#include "engine/base/log.h"
#include "engine/ports/screen.h"

namespace engine {
namespace {

using nlohmann::json;

Vec2 Pair(const json& numbers, int first = 0) {
  return {numbers.at(first).get<float>(), numbers.at(first + 1).get<float>()};
}

Sheet ParseSheet(const json& index, const std::string& folder) {
  std::array<std::vector<std::shared_ptr<Page>>, kDensities> pages;
  for (int density = 0; density < kDensities; ++density) {
    for (const json& page : index.at("densities").at(density).at("pages")) {
      pages[density].push_back(std::make_shared<Page>(folder + page.at("file").get<std::string>(),
                                                      Pair(page.at("size"))));
    }
  }
  Sheet sheet{Pair(index.at("size"))};
  for (const json& entry : index.at("sprites")) {
    Sprite& sprite = sheet.sprites.emplace_back();
    sprite.name = entry.at("id");
    sprite.bounds = {Pair(entry.at("bounds")), Pair(entry.at("bounds"), 2)};
    sprite.pivot = Pair(entry.at("pivot"));
    sprite.hidden = entry.value("hidden", false);
    if (entry.contains("border")) sprite.border = {Pair(entry["border"]), Pair(entry["border"], 2)};
    if (entry.contains("data")) {
      for (const auto& [key, value] : entry["data"].items()) sprite.attributes[key] = value;
    }
    for (int density = 0; density < kDensities; ++density) {
      const json& frame = entry.at("frames").at(density);
      const std::size_t page = frame.at("page");
      const Vec2 size = Pair(index["densities"][density]["pages"].at(page).at("size"));
      const Vec2 corner = Pair(frame.at("rect"));
      sprite.frames[density] = {pages[density][page],
                                {corner / size, (corner + Pair(frame["rect"], 2)) / size}};
    }
  }
  return sheet;
}

}  // namespace

const std::shared_ptr<Texture>& Page::Get() {
  if (std::exchange(tried_, true)) return texture_;
  if (auto bytes = TheResources().TryRead(file_)) {
    texture_ = TheDevice().screen.DecodeAhead(std::move(*bytes));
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
    return std::make_shared<Sheet>(ParseSheet(json::parse(TheResources().Read(path + ".sheet")),
                                              path.substr(0, path.rfind('/') + 1)));
  } catch (const json::exception& failure) {
    throw ContentError(path + ".sheet: " + failure.what());
  }
}

const Sprite* Sheet::Find(std::string_view name) const {
  for (const Sprite& sprite : sprites) {
    if (sprite.name == name) return &sprite;
  }
  return nullptr;
}

void Sheet::ReleaseTextures() const {
  for (const Sprite& sprite : sprites) {
    for (const Sprite::Frame& frame : sprite.frames) frame.page->Release();
  }
}

}  // namespace engine
