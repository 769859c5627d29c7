#pragma once

#include <map>
#include <optional>
#include <typeindex>
#include <vector>

#include "engine/assets/asset.h"
#include "engine/assets/file_source.h"

namespace engine {

class Page;

/// The files that came with the app and those of a mounted bundle, and the assets made from them.
class Resources {
 public:
  /// Sources are asked in the order in which they were mounted.
  void Mount(std::shared_ptr<FileSource> source);
  /// Also forgets the loaded assets; who holds one keeps it.
  void Unmount(const std::shared_ptr<FileSource>& source);

  /// These take a file's path, with its extension.
  bool Has(const std::string& file) const;
  std::optional<std::string> TryRead(const std::string& file) const;
  /// Throws a `ContentError`.
  std::string Read(const std::string& file) const;
  std::vector<std::string> List() const;

  /// Frees the textures of all sheets. Each comes back when it is next drawn.
  void ReleaseTextures();
  /// The pages of the sheets in use whose textures are decoded, each once.
  std::vector<std::shared_ptr<const Page>> DecodedPages() const;

 private:
  friend Asset<void> LoadCached(const std::type_info&, const std::string&,
                                Asset<void> (*)(const std::string&));
  friend void UnloadUnusedAssets();

  std::vector<std::shared_ptr<FileSource>> sources_;
  std::map<std::pair<std::type_index, std::string>, Asset<void>> assets_;
};

Resources& TheResources();

}  // namespace engine
