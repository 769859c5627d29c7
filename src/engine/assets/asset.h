#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>

namespace engine {

/// A fault in the content, or a resource that is not there.
class ContentError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// A resource that is there but could not be read this time. The content is not at fault, and a
/// later try may succeed.
class PassingError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// Whether a failure says nothing against the content: memory ran short, or a file could not be
/// read this time. Anything but a `ContentError` is such a failure.
inline bool IsPassing(const std::exception& failure) {
  return dynamic_cast<const ContentError*>(&failure) == nullptr;
}

/// Something loaded once and shared. Its class has `static Asset<T> Read(const std::string& path)`.
template <class T>
using Asset = std::shared_ptr<const T>;

Asset<void> LoadCached(const std::type_info& type, const std::string& path,
                       Asset<void> (*read)(const std::string&));

/// Throws a `ContentError`.
template <class T>
Asset<T> Load(const std::string& path) {
  const auto read = [](const std::string& from) -> Asset<void> { return T::Read(from); };
  return std::static_pointer_cast<const T>(LoadCached(typeid(T), path, read));
}

/// None where `Load` would throw.
template <class T>
Asset<T> TryLoad(const std::string& path) {
  try {
    return Load<T>(path);
  } catch (const ContentError&) {
    return nullptr;
  }
}

/// Forgets the assets that nobody holds.
void UnloadUnusedAssets();

/// A sound, as the bytes of its Ogg file.
struct AudioClip {
  static Asset<AudioClip> Read(const std::string& path);

  std::string name;  ///< The last segment of its path.
  std::string path;
  std::string bytes;
};

}  // namespace engine
