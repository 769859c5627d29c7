#pragma once

#include <memory>
#include <string>
#include <vector>

#include "desktop/sdl_screen.h"

namespace autoplay {

/// Stands before the real screen, which decodes and draws only for the frames that are saved.
class LazyScreen : public engine::Screen {
 public:
  class Image;

  /// A frame that can be saved later, also after its scene has gone.
  struct Snapshot {
    engine::DrawList list;
    std::vector<std::shared_ptr<Image>> images;  ///< One for each batch; none for a plain colour.
  };

  explicit LazyScreen(desktop::SdlScreen& real) : real_(real) {}

  engine::Vec2 Size() const override { return real_.Size(); }
  std::shared_ptr<engine::Texture> DecodeTexture(std::string_view file) override;
  /// On the tablet's workers, as all work off the frame: unless eager, done before it returns.
  engine::Decoding DecodeToFit(std::string path, engine::Vec2 largest, bool keepFitted) override;
  /// Through the real screen's decoder, as on a device; unless eager, only for a frame that is
  /// saved.
  std::shared_ptr<engine::Texture> DecodeAhead(std::string file, engine::Vec2 largest) override;
  std::shared_ptr<engine::Texture> MakeTexture(const engine::Bitmap& bitmap) override;
  void Present(const engine::DrawList& frame) override;

  /// The app that presented the last frame is about to end.
  void Forget() { frame_ = nullptr; }
  Snapshot Snap() const;
  /// Throws when the file cannot be written.
  void Save(const Snapshot& snapshot, const std::string& pngPath);
  /// Has the driver draw the last frame, for nobody to see.
  void DrawLastFrame();

  int DrawCalls() const { return frame_ ? static_cast<int>(frame_->batches.size()) : 0; }
  /// What the textures that the app holds would take on a device.
  std::size_t TextureBytes() const { return textureBytes_; }

  /// Makes each texture when the app asks for it, as a device does.
  bool eager = false;
  /// Time spent making textures for the app.
  double decodingSeconds = 0;

 private:
  class Handle;

  void HandOn(const Snapshot& snapshot);

  desktop::SdlScreen& real_;
  const engine::DrawList* frame_ = nullptr;
  engine::DrawList handedOn_;  ///< The real screen goes on pointing at it.
  std::size_t textureBytes_ = 0;
};

}  // namespace autoplay
