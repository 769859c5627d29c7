#include "desktop/sdl_screen.h"

#include <SDL.h>
#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <span>
#include <stdexcept>
#include <thread>

#include "desktop/pictures.h"
#include "desktop/webp.h"
#include "engine/base/log.h"

namespace desktop {
namespace {

using namespace std::chrono_literals;
using Batch = engine::DrawList::Batch;

constexpr Uint32 kFormat = SDL_PIXELFORMAT_RGBA32;
constexpr int kDefaultFrameRate = 60;
/// Being decoded or waiting for their upload, within the pages' own share of memory.
constexpr int kMostBitmaps = 3;
/// The longest that a frame waits for the pages that it draws. Once past it, the frame goes on
/// without those that have not come, and they are drawn from the frame in which they come.
constexpr auto kLongestWaitForPages = 250ms;
/// The largest that a picture of the game's own can be.
const glm::ivec2 kAnySize(engine::Screen::kLargestPictureSide);

struct FreeSurface {
  void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using Surface = std::unique_ptr<SDL_Surface, FreeSurface>;

[[noreturn]] void Fail(const std::string& what) {
  throw std::runtime_error(what + ": " + SDL_GetError());
}

SDL_BlendMode PremultipliedBlend() {
  return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                                    SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
                                    SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
}

/// What an unloaded graphics driver kept for itself would look like a leak to the checker.
void KeepLibrariesLoadedForTheLeakCheck() {
#ifdef __SANITIZE_ADDRESS__
  for (const link_map* library = _r_debug.r_map; library; library = library->l_next) {
    dlopen(library->l_name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
  }
#endif
}

SDL_Rect ToPixels(const engine::Rect& rect) {
  const glm::ivec2 min = glm::round(rect.min);
  const glm::ivec2 max = glm::round(rect.max);
  return {min.x, min.y, max.x - min.x, max.y - min.y};
}

}  // namespace

#ifdef __SANITIZE_ADDRESS__
// Fontconfig links what it keeps by offsets, which the leak checker cannot follow, and SDL never
// shuts D-Bus down. A program can have only one such list, and every program has a screen, while
// the typesetter may lie in a module.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\nleak:libdbus-1.so";
}
#endif

class SdlScreen::SdlTexture : public engine::Texture {
 public:
  SdlTexture(glm::ivec2 size, SdlScreen& screen) : size_(size), screen_(screen) {
    screen_.textureBytes_ += Bytes();
  }
  ~SdlTexture() override {
    if (handle_) {
      SDL_DestroyTexture(handle_);
      screen_.texturesFreed_ = true;
    }
    screen_.textureBytes_ -= Bytes();
  }
  SdlTexture(const SdlTexture&) = delete;
  SdlTexture& operator=(const SdlTexture&) = delete;

  engine::Vec2 Size() const override { return size_; }
  bool Ready() const override { return handle_ != nullptr; }
  /// None until it has its pixels.
  SDL_Texture* Handle() const { return handle_; }

  bool Upload(SDL_Renderer* renderer, const void* pixels, int pitch) {
    handle_ = SDL_CreateTexture(renderer, kFormat, SDL_TEXTUREACCESS_STATIC, size_.x, size_.y);
    if (!handle_) {
      engine::Log(std::string("Cannot make a texture: ") + SDL_GetError());
      return false;
    }
    SDL_UpdateTexture(handle_, nullptr, pixels, pitch);
    SDL_SetTextureBlendMode(handle_, PremultipliedBlend());
    SDL_SetTextureScaleMode(handle_, SDL_ScaleModeLinear);
    return true;
  }

 private:
  std::size_t Bytes() const { return std::size_t{4} * size_.x * size_.y; }

  SDL_Texture* handle_ = nullptr;
  glm::ivec2 size_;
  SdlScreen& screen_;
};

SdlScreen::SdlScreen(Kind kind, ScreenSize size, const std::string& title)
    : drawsEveryFrame(kind == Kind::Window), title_(title) {
  try {
    Open(kind, size);
    if (kind == Kind::Offscreen) ShowWindow();
  } catch (...) {
    Close();
    throw;
  }
}

SdlScreen::~SdlScreen() {
  // What is still being decoded holds its own file, and nobody waits for it.
  arrivals_.clear();
  Close();
}

void SdlScreen::Open(Kind kind, ScreenSize size) {
  Uint32 flags = SDL_WINDOW_OPENGL;
  if (kind == Kind::Offscreen) {
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  } else {
    flags |= SDL_WINDOW_RESIZABLE | (size.full ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  }
  SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) Fail("no display");

  if (std::string_view(SDL_GetCurrentVideoDriver()) == "offscreen") {
    if (kind == Kind::Window) engine::Log("There is no display: the game runs unseen");
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengles2");
    // Asked for before the window is made, so that the renderer need not make it anew.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  } else if (SDL_DisplayMode display; size.full && SDL_GetDesktopDisplayMode(0, &display) == 0) {
    size = {display.w, display.h};
  }
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  for (const auto channel : {SDL_GL_RED_SIZE, SDL_GL_GREEN_SIZE, SDL_GL_BLUE_SIZE}) {
    SDL_GL_SetAttribute(channel, 8);
  }

  windowFlags_ = flags;
  size_ = {size.width, size.height};
}

void SdlScreen::ShowWindow() {
  if (renderer_) return;
  const glm::ivec2 size = size_;
  window_ = SDL_CreateWindow(title_.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x,
                             size.y, windowFlags_);
  if (!window_) Fail("cannot open a window");
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
  if (!renderer_ || SDL_SetRenderDrawBlendMode(renderer_, PremultipliedBlend()) != 0) {
    Fail("cannot draw with OpenGL");
  }
  // A device's screen keeps its size: in a window of another size, picture and touches are scaled.
  SDL_RenderSetLogicalSize(renderer_, size.x, size.y);
}

void SdlScreen::Close() {
  KeepLibrariesLoadedForTheLeakCheck();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_Quit();
}

engine::Decoding SdlScreen::DecodeToFit(std::string path, engine::Vec2 largest, bool keepFitted) {
  // The decode reads only what it holds, so nobody need wait for it.
  return engine::Decoding(
      [path = std::move(path), largest = glm::ivec2(largest),
       keepFitted](const engine::StopFlag& stop) {
        const GoOn goOn = [&stop] { return !stop.load(std::memory_order_relaxed); };
        engine::FittedPicture picture = DecodeFileToFit(path, largest, keepFitted, goOn);
        // A decoder that stops for `goOn` gives its own reason; whatever it gave, nobody reads it.
        picture.abandoned = !goOn();
        return picture;
      },
      {.priority = engine::Priority::Low, .waitAtLetGo = false});
}

std::shared_ptr<engine::Texture> SdlScreen::DecodeTexture(std::string_view file) {
  return MakeTexture(desktop::DecodeToFit(file, kAnySize).bitmap);
}

std::shared_ptr<engine::Texture> SdlScreen::DecodeAhead(std::string file, engine::Vec2 largest) {
  const auto size = SizeOfWebp(file);
  // Every page of the content is a WebP within the largest side. Anything else, which the bundle's
  // server may send too, would have to be decoded in the frame that asks for it.
  if (!size || glm::ivec2(*size) != FitWithin(glm::ivec2(*size), kAnySize)) {
    engine::Log("A picture of the content is refused: it is no page of the content");
    return nullptr;
  }
  GiveBackFreedTextures();
  const glm::ivec2 fitted = glm::max(glm::ivec2(largest), glm::ivec2(1));
  const auto texture = std::make_shared<SdlTexture>(FitWithin(glm::ivec2(*size), fitted), *this);
  arrivals_.push_back({texture, std::move(file), fitted});
  StartDecoding();
  return texture;
}

std::shared_ptr<engine::Texture> SdlScreen::MakeTexture(const engine::Bitmap& bitmap) {
  if (bitmap.pixels.empty()) return nullptr;
  return Upload(bitmap.width, bitmap.height, bitmap.pixels.data(), bitmap.width * 4);
}

std::shared_ptr<engine::Texture> SdlScreen::Upload(int width, int height, const void* pixels,
                                                   int pitch) {
  ShowWindow();
  GiveBackFreedTextures();
  const auto texture = std::make_shared<SdlTexture>(glm::ivec2(width, height), *this);
  return texture->Upload(renderer_, pixels, pitch) ? texture : nullptr;
}

void SdlScreen::GiveBackFreedTextures() {
  if (!renderer_ || !std::exchange(texturesFreed_, false)) return;
  // The driver keeps a destroyed texture's memory until it next draws: the last scene's pages
  // would stay beside the decodes and uploads of the next scene's, until its first frame. One
  // pixel without a texture, which the next frame clears before it is shown, lets them go.
  // The last frame's last clip may leave that pixel out; each batch sets its own again.
  SDL_RenderSetClipRect(renderer_, nullptr);
  const SDL_Rect pixel{0, 0, 1, 1};
  SDL_RenderFillRect(renderer_, &pixel);
  SDL_RenderFlush(renderer_);
}

void SdlScreen::StartDecoding() {
  // Letting go of the decoding of a texture that nobody holds any more stops it.
  std::erase_if(arrivals_, [](const Arrival& each) { return each.texture.expired(); });
  auto started = std::ranges::count_if(arrivals_, &Arrival::Started);
  for (Arrival& each : arrivals_) {
    if (each.Started() || started++ >= kMostBitmaps) continue;
    // Each holds its own file, so nobody need wait for it. The pages have their own share of
    // memory, so that no picture from outside holds them up; the pixels stay charged to it until
    // their upload.
    each.bitmap.emplace(
        [file = std::move(each.file), largest = each.largest](const engine::StopFlag& stop) {
          return desktop::DecodeToFit(
              file, largest, [&stop] { return !stop.load(std::memory_order_relaxed); },
              PictureBudget::Pages());
        },
        engine::WorkOptions{.waitAtLetGo = false});
  }
}

bool SdlScreen::UploadOneArrival() {
  const auto arrival = std::ranges::find_if(
      arrivals_, [](const Arrival& each) { return each.Started() && !each.Busy(); });
  if (arrival == arrivals_.end()) return false;
  if (const auto texture = arrival->texture.lock()) {
    const engine::FittedPicture picture = arrival->bitmap->Take();
    const engine::Bitmap& bitmap = picture.bitmap;
    // The content comes from a server: what it sends wrong is told, and its place left empty.
    if (!picture.refusal.empty()) {
      engine::Log("A picture of the content is refused: " + picture.refusal);
    } else if (engine::Vec2(bitmap.width, bitmap.height) != texture->Size()) {
      engine::Log("A picture of the content is not of the size that its header says");
    } else {
      texture->Upload(renderer_, bitmap.pixels.data(), bitmap.width * 4);
    }
  }
  arrivals_.erase(arrival);
  StartDecoding();
  return true;
}

void SdlScreen::UploadArrivals(const engine::DrawList& frame) {
  const auto drawn = [&frame](const Arrival& each) {
    const auto texture = each.texture.lock();
    return texture && std::ranges::count(frame.batches, texture.get(), &Batch::texture) > 0;
  };
  std::ranges::stable_partition(arrivals_, drawn);
  GiveBackFreedTextures();
  // An upload takes milliseconds, so those that can wait come one to a frame.
  UploadOneArrival();
  const auto until = std::chrono::steady_clock::now() + kLongestWaitForPages;
  while (!arrivals_.empty() && drawn(arrivals_.front())) {
    if (UploadOneArrival()) continue;
    if (std::chrono::steady_clock::now() >= until) break;
    std::this_thread::sleep_for(200us);
  }
}

void SdlScreen::Present(const engine::DrawList& frame) {
  ShowWindow();
  lastFrame_ = &frame;
  drawCalls_ = static_cast<int>(frame.batches.size());
  UploadArrivals(frame);
  if (!drawsEveryFrame) return;
  if (const bool wished = wishes.verticalSyncCount > 0; wished != verticalSync_) {
    verticalSync_ = wished;
    SDL_GL_SetSwapInterval(wished);
  }
  Draw(frame);
  if (std::string_view(SDL_GetCurrentVideoDriver()) == "offscreen") {
    // Without a display the driver would pile frames up undrawn, with all their textures.
    const SDL_Rect corner{0, 0, 1, 1};
    Uint32 pixel = 0;
    SDL_RenderReadPixels(renderer_, &corner, kFormat, &pixel, sizeof pixel);
  }
  SDL_RenderPresent(renderer_);
}

void SdlScreen::Draw(const engine::DrawList& frame) {
  const glm::ivec4 background = glm::round(glm::clamp(frame.background, 0.f, 1.f) * 255.f);
  SDL_SetRenderDrawColor(renderer_, background.r, background.g, background.b, 255);
  SDL_RenderClear(renderer_);

  for (const auto& batch : frame.batches) {
    const SDL_Rect clip = ToPixels(batch.clip.Intersection({{0, 0}, size_}));
    const auto* texture = static_cast<const SdlTexture*>(batch.texture);
    if (SDL_RectEmpty(&clip) || batch.indexCount == 0 || (texture && !texture->Handle())) continue;
    SDL_RenderSetClipRect(renderer_, &clip);

    triangles_.clear();
    for (const int index : std::span(frame.indices).subspan(batch.firstIndex, batch.indexCount)) {
      engine::Vertex& vertex = triangles_.emplace_back(frame.vertices[index]);
      // SDL refuses the whole batch when rounding has pushed one of these past the edge.
      vertex.uv = glm::clamp(vertex.uv, 0.f, 1.f);
    }
    const engine::Vertex& first = triangles_.front();
    constexpr int kStride = sizeof(engine::Vertex);
    SDL_RenderGeometryRaw(renderer_, texture ? texture->Handle() : nullptr, &first.position.x,
                          kStride, reinterpret_cast<const SDL_Color*>(first.tint), kStride,
                          &first.uv.x, kStride, batch.indexCount, nullptr, 0, 0);
  }
  SDL_RenderSetClipRect(renderer_, nullptr);
}

void SdlScreen::WaitForNextFrame() {
  const double now = static_cast<double>(SDL_GetPerformanceCounter()) /
                     static_cast<double>(SDL_GetPerformanceFrequency());
  const int rate = wishes.frameRate > 0 ? wishes.frameRate : kDefaultFrameRate;
  // Counted from the last deadline, so that oversleeping does not add up; lost time is not chased.
  nextFrameSeconds_ = std::max(nextFrameSeconds_ + 1.0 / rate, now);
  std::this_thread::sleep_for(std::chrono::duration<double>(nextFrameSeconds_ - now));
}

void SdlScreen::SetIcon(std::string_view file) {
  ShowWindow();
  engine::Bitmap icon = Unpremultiplied(desktop::DecodeToFit(file, kAnySize).bitmap);
  const Surface surface(SDL_CreateRGBSurfaceWithFormatFrom(
      icon.pixels.data(), icon.width, icon.height, 32, icon.width * 4, kFormat));
  if (surface) SDL_SetWindowIcon(window_, surface.get());
}

engine::Bitmap SdlScreen::Picture() {
  ShowWindow();
  if (lastFrame_) Draw(*lastFrame_);
  engine::Bitmap picture{static_cast<int>(size_.x), static_cast<int>(size_.y)};
  picture.pixels.resize(std::size_t{4} * picture.width * picture.height);
  const SDL_Rect whole{0, 0, picture.width, picture.height};
  SDL_RenderReadPixels(renderer_, &whole, kFormat, picture.pixels.data(), picture.width * 4);
  for (std::size_t alpha = 3; alpha < picture.pixels.size(); alpha += 4)
    picture.pixels[alpha] = 255;
  return picture;
}

bool SdlScreen::SavePicture(const std::string& pngPath) {
  const std::string png = EncodePng(Picture());
  std::ofstream file(pngPath, std::ios::binary);
  if (!png.empty() && file.write(png.data(), static_cast<std::streamsize>(png.size())).flush()) {
    return true;
  }
  engine::Log("Cannot write " + pngPath);
  return false;
}

}  // namespace desktop
