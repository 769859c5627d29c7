#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "desktop/options.h"
#include "desktop/pictures.h"
#include "engine/ports/screen.h"

struct SDL_Renderer;
struct SDL_Window;

namespace desktop {

class SdlScreen : public engine::Screen {
 public:
  enum class Kind { Window, Offscreen };

  /// Throws `std::runtime_error` when there is nothing to draw on. One screen at a time. A window
  /// is made by `ShowWindow`, or at the first need of it.
  SdlScreen(Kind kind, ScreenSize size, const std::string& title = "");
  ~SdlScreen() override;

  engine::Vec2 Size() const override { return size_; }
  /// PNG, JPEG or WebP.
  std::shared_ptr<engine::Texture> DecodeTexture(std::string_view file) override;
  /// On the device's low-priority threads.
  engine::Decoding DecodeToFit(std::string path, engine::Vec2 largest, bool keepFitted) override;
  /// WebP files are decoded on other threads, a few at a time, by the decoder of pictures from
  /// outside, since the content comes from a server too, but within a share of memory of their
  /// own. What is no WebP within the largest side is no page of the content, and is refused
  /// without a decode.
  std::shared_ptr<engine::Texture> DecodeAhead(std::string file, engine::Vec2 largest) override;
  std::shared_ptr<engine::Texture> MakeTexture(const engine::Bitmap& bitmap) override;
  void Present(const engine::DrawList& frame) override;

  /// Makes the window and its renderer, unless they are made already: what is decoded for the first
  /// picture can begin before. Throws `std::runtime_error` when it cannot.
  void ShowWindow();
  /// Sleeps for what is left of this frame at the wished frame rate.
  void WaitForNextFrame();
  /// From the bytes of an image file.
  void SetIcon(std::string_view file);

  /// The frame last presented; to be called before the next one begins.
  engine::Bitmap Picture();
  /// False, with a line in the log, when the file cannot be written.
  bool SavePicture(const std::string& pngPath);

  std::size_t TextureBytes() const { return textureBytes_; }
  /// Of the frame last presented.
  int DrawCalls() const { return drawCalls_; }

  /// Nobody sees an offscreen frame, so it is drawn only for its picture unless this is set.
  bool drawsEveryFrame;

 private:
  class SdlTexture;

  /// A texture that still lacks its pixels.
  struct Arrival {
    bool Started() const { return bitmap.has_value(); }
    bool Busy() const { return Started() && !bitmap->Done(); }

    std::weak_ptr<SdlTexture> texture;
    std::string file;
    glm::ivec2 largest;
    std::optional<engine::Decoding> bitmap;
  };

  void Open(Kind kind, ScreenSize size);
  void Close();
  std::shared_ptr<engine::Texture> Upload(int width, int height, const void* pixels, int pitch);
  /// Has the driver let go of the textures destroyed since it last drew, before more memory is
  /// taken for pictures.
  void GiveBackFreedTextures();
  void StartDecoding();
  /// False when none is decoded yet.
  bool UploadOneArrival();
  /// Waits for those that the frame draws, for a bounded while.
  void UploadArrivals(const engine::DrawList& frame);
  void Draw(const engine::DrawList& frame);

  std::string title_;
  std::uint32_t windowFlags_ = 0;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  engine::Vec2 size_{0};
  const engine::DrawList* lastFrame_ = nullptr;
  std::vector<engine::Vertex> triangles_;  ///< Of the batch being drawn; kept for its capacity.
  std::vector<Arrival> arrivals_;
  bool verticalSync_ = false;
  double nextFrameSeconds_ = 0;
  std::size_t textureBytes_ = 0;
  bool texturesFreed_ = false;
  int drawCalls_ = 0;
};

}  // namespace desktop
