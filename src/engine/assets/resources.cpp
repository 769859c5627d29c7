/*
 * Looks files up across the mounted sources and caches the assets made from them by type and path.
 * On a miss `LoadCached` runs the given reader, which can fetch its bytes through `Read`. The
 * cache holds a reference of its own, so an entry lives until `Unmount` or `UnloadUnusedAssets`
 * drops it.
 */
#include "engine/assets/resources.h"

#include <algorithm>

#include "engine/assets/sprite.h"
#include "engine/audio/sound_check.h"

namespace engine {

void Resources::Mount(std::shared_ptr<FileSource> source) { sources_.push_back(std::move(source)); }

void Resources::Unmount(const std::shared_ptr<FileSource>& source) {
  std::erase(sources_, source);
  // A cached asset may come from the source that goes, so the next load must read anew.
  assets_.clear();
}

bool Resources::Has(const std::string& file) const {
  return std::ranges::any_of(sources_, [&](const auto& source) { return source->Has(file); });
}

std::optional<std::string> Resources::TryRead(const std::string& file) const {
  for (const auto& source : sources_) {
    // The first source to give the file wins and hides the same path in later ones.
    if (auto bytes = source->Read(file)) return bytes;
  }
  return std::nullopt;
}

std::string Resources::Read(const std::string& file) const {
  if (auto bytes = TryRead(file)) return std::move(*bytes);
  throw ContentError("there is no resource " + file);
}

std::vector<std::string> Resources::List() const {
  std::vector<std::string> all;
  for (const auto& source : sources_) {
    for (std::string& file : source->List()) all.push_back(std::move(file));
  }
  std::ranges::sort(all);
  return all;
}

void Resources::ReleaseTextures() {
  for (const auto& [key, asset] : assets_) {
    if (key.first == typeid(Sheet)) static_cast<const Sheet*>(asset.get())->ReleaseTextures();
  }
}

std::vector<std::shared_ptr<const Page>> Resources::DecodedPages() const {
  std::vector<std::shared_ptr<const Page>> pages;
  for (const auto& [key, asset] : assets_) {
    if (key.first != typeid(Sheet)) continue;
    for (const Sprite& sprite : static_cast<const Sheet*>(asset.get())->sprites) {
      for (const Sprite::Frame& frame : sprite.frames) {
        if (frame.page->DecodedBytes() > 0 && std::ranges::find(pages, frame.page) == pages.end())
          pages.push_back(frame.page);
      }
    }
  }
  return pages;
}

Asset<void> LoadCached(const std::type_info& type, const std::string& path,
                       Asset<void> (*read)(const std::string&)) {
  // A sprite shares the life of its sheet, and an entry for it would keep that in use for good.
  if (type == typeid(Sprite)) return read(path);
  auto& assets = TheResources().assets_;
  const auto key = std::pair(std::type_index(type), path);
  if (const auto found = assets.find(key); found != assets.end()) return found->second;
  // `read` may itself load other assets into this map, whose references stay valid as it grows. If
  // it throws, no entry is made and a later load tries again.
  return assets.emplace(key, read(path)).first->second;
}

// A count of one means that the cache alone holds the asset. If A holds B, B counts two until A is
// erased, so passes repeat until one erases nothing.
void UnloadUnusedAssets() {
  // One asset may be all that holds another.
  const auto unused = [](const auto& entry) { return entry.second.use_count() == 1; };
  while (std::erase_if(TheResources().assets_, unused) > 0) continue;
}

Asset<AudioClip> AudioClip::Read(const std::string& path) {
  // For "sfx/door" the first argument is "door"; without a slash, npos + 1 wraps to 0 and the
  // whole path is taken.
  auto clip = std::make_shared<AudioClip>(path.substr(path.rfind('/') + 1), path,
                                          TheResources().Read(path + ".ogg"));
  if (const std::string fault = SoundFault(clip->bytes); !fault.empty()) {
    throw ContentError(path + ".ogg: " + fault);
  }
  return clip;
}

}  // namespace engine
