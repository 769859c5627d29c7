/*
 * Answers requests for textures with handles that know their size but put off the decoding, and
 * remembers the last presented frame by its address. Snap copies that frame and shares ownership
 * of its images; HandOn then replaces each handle by the real texture, which is decoded there if
 * it was not before. With eager set, textures are made on request and each frame is handed on at
 * once. The frame must stay alive until the next Present or Forget.
 */
#include "autoplay/lazy_screen.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <utility>

#include "autoplay/stopwatch.h"
#include "desktop/pictures.h"
#include "desktop/webp.h"

namespace autoplay {

using engine::Texture;
using engine::Vec2;

/// A texture of the real screen, made at its first use.
class LazyScreen::Image {
 public:
  using Make = std::function<std::shared_ptr<Texture>()>;

  explicit Image(Make make) : make_(std::move(make)) {}

  const Texture* Get() {
    // The exchange empties make_ before the call, so the maker runs once and the bytes it captured
    // are freed afterwards. A null result is kept too, and not tried again.
    if (make_) texture_ = std::exchange(make_, nullptr)();
    return texture_.get();
  }
  /// One yet to be made is made with its pixels when a frame is saved.
  bool Ready() const { return make_ || !texture_ || texture_->Ready(); }

 private:
  Make make_;
  std::shared_ptr<Texture> texture_;
};

/// What the app holds in place of a texture.
class LazyScreen::Handle : public Texture {
 public:
  Handle(std::shared_ptr<Image> image, Vec2 size, std::size_t& totalBytes)
      : image(std::move(image)), size_(size), totalBytes_(totalBytes) {
    // Counts four bytes a pixel for as long as the handle lives: 512 by 256 adds 524288. The
    // counter belongs to the screen, which must therefore outlive its handles.
    totalBytes_ += Bytes();
  }
  ~Handle() override { totalBytes_ -= Bytes(); }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;

  Vec2 Size() const override { return size_; }
  bool Ready() const override { return image->Ready(); }

  const std::shared_ptr<Image> image;

 private:
  std::size_t Bytes() const { return static_cast<std::size_t>(4.0 * size_.x * size_.y); }

  Vec2 size_;
  std::size_t& totalBytes_;
};

std::shared_ptr<Texture> LazyScreen::DecodeTexture(std::string_view file) {
  const Stopwatch stopwatch(decodingSeconds);
  auto image = std::make_shared<Image>(
      [this, bytes = std::string(file)] { return real_.DecodeTexture(bytes); });
  std::optional<Vec2> size = desktop::SizeOfWebp(file);
  // A handle must know its size from the start, so a file that yields none here is decoded now,
  // even when not eager.
  if (eager || !size) {
    if (!image->Get()) return nullptr;
    size = image->Get()->Size();
  }
  return std::make_shared<Handle>(std::move(image), *size, textureBytes_);
}

engine::Decoding LazyScreen::DecodeToFit(std::string path, engine::Vec2 largest, bool keepFitted) {
  return real_.DecodeToFit(std::move(path), largest, keepFitted);
}

std::shared_ptr<Texture> LazyScreen::DecodeAhead(std::string file, Vec2 largest) {
  const Stopwatch stopwatch(decodingSeconds);
  // A page goes the device's way, through its decoder and its budget, only later unless eager.
  const std::optional<Vec2> size = desktop::SizeOfWebp(file);
  if (!eager && size) {
    auto image = std::make_shared<Image>([this, largest, bytes = std::move(file)]() mutable {
      return real_.DecodeAhead(std::move(bytes), largest);
    });
    const glm::ivec2 fitted = desktop::FitWithin(glm::ivec2(*size), glm::ivec2(largest));
    return std::make_shared<Handle>(std::move(image), Vec2(fitted), textureBytes_);
  }
  const auto texture = real_.DecodeAhead(std::move(file), largest);
  if (!texture) return nullptr;
  // This texture exists already. Calling Get() drops the maker, so that Ready() asks the texture
  // itself instead of answering true.
  auto image = std::make_shared<Image>([texture] { return texture; });
  image->Get();
  return std::make_shared<Handle>(std::move(image), texture->Size(), textureBytes_);
}

std::shared_ptr<Texture> LazyScreen::MakeTexture(const engine::Bitmap& bitmap) {
  const Stopwatch stopwatch(decodingSeconds);
  if (bitmap.pixels.empty()) return nullptr;
  auto image = std::make_shared<Image>([this, bitmap] { return real_.MakeTexture(bitmap); });
  if (eager && !image->Get()) return nullptr;
  return std::make_shared<Handle>(std::move(image), Vec2(bitmap.width, bitmap.height),
                                  textureBytes_);
}

LazyScreen::Snapshot LazyScreen::Snap() const {
  if (!frame_) return {};
  Snapshot snapshot{*frame_};
  for (const auto& batch : frame_->batches) {
    // The cast is unchecked: a batch may carry only a Handle or null. The snapshot keeps the image
    // and not the handle, since the app may drop the handle before the picture is saved.
    const auto* handle = static_cast<const Handle*>(batch.texture);
    snapshot.images.push_back(handle ? handle->image : nullptr);
  }
  return snapshot;
}

void LazyScreen::Present(const engine::DrawList& frame) {
  frame_ = &frame;
  if (!eager) return;
  const Stopwatch stopwatch(decodingSeconds);
  HandOn(Snap());
}

void LazyScreen::DrawLastFrame() {
  real_.drawsEveryFrame = true;
  HandOn(Snap());
  real_.drawsEveryFrame = false;
}

void LazyScreen::HandOn(const Snapshot& snapshot) {
  handedOn_ = snapshot.list;
  for (std::size_t i = 0; i < handedOn_.batches.size(); ++i) {
    const auto& image = snapshot.images[i];
    handedOn_.batches[i].texture = image ? image->Get() : nullptr;
    // A file whose size could be read may still fail to decode; when not eager, that first shows
    // here.
    if (image && !image->Get()) throw std::runtime_error("a picture is damaged");
  }
  real_.Present(handedOn_);
}

void LazyScreen::Save(const Snapshot& snapshot, const std::string& pngPath) {
  HandOn(snapshot);
  // A bare file name has an empty parent path, so it is made absolute first.
  std::filesystem::create_directories(std::filesystem::absolute(pngPath).parent_path());
  if (!real_.SavePicture(pngPath)) throw std::runtime_error("cannot write " + pngPath);
}

}  // namespace autoplay
