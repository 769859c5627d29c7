/*
 * Checks the desktop's screen and input with an offscreen screen in place of a window. The screen
 * tests gather quads in a DrawList, present it, read the picture back and compare single pixels,
 * so decoding, premultiplying, blending and clipping are judged together by the colour that
 * results. Others follow memory: the bytes of textures, the picture budgets and the heap. The
 * input tests feed hand-made SDL events to Handle and compare what Take returns. A batch holds a
 * plain pointer to its texture, so the texture has to outlive the last Present of a frame that
 * names it.
 */
#include <SDL.h>
#include <gmock/gmock.h>

#include <malloc.h>

#include <latch>
#include <thread>

#include "desktop/sdl_input.h"
#include "desktop/sdl_screen.h"
#include "engine/services/files.h"
#include "support/app_test.h"
#include "support/pictures/hostile_pictures.h"
#include "support/scratch.h"

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// The checkers' own allocator, which malloc's counts do not see.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace desktop {
namespace {

using engine::Rect;
using engine::Vec2;
using testing::ElementsAre;
using testing::FieldsAre;

class SdlScreenTest : public testing::Test {
 protected:
  // Adds one batch of two triangles. The colour is white already multiplied by the opacity, as the
  // frame is blended with premultiplied alpha: 128 gives (128, 128, 128, 128), half-seen white.
  void AddQuad(const engine::Texture* texture, Rect place, Rect clip, std::uint8_t opacity = 255) {
    const int first = static_cast<int>(frame.vertices.size());
    // The batch starts where the indices end now, so it has to be pushed before its own six are
    // added.
    frame.batches.push_back({texture, clip, static_cast<int>(frame.indices.size()), 6});
    for (const Vec2 corner : {Vec2(0, 0), Vec2(1, 0), Vec2(1, 1), Vec2(0, 1)}) {
      // The corner at 1 gets the texture coordinate 1.000001, a hair past the edge, so each
      // textured quad also shows that such rounding does not spoil the drawing.
      frame.vertices.push_back({place.min + corner * place.Size(),
                                {opacity, opacity, opacity, opacity},
                                corner * 1.000001f});
    }
    for (const int corner : {0, 1, 2, 0, 2, 3}) frame.indices.push_back(first + corner);
  }

  // Presents whatever the frame holds by now, so it can be called between AddQuad calls. Alpha is
  // not compared, and 3 either way leaves room for rounding.
  void ExpectPixel(int x, int y, std::array<int, 3> colour) {
    screen.Present(frame);
    const engine::Bitmap picture = screen.Picture();
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(picture.pixels[4 * (y * picture.width + x) + i], colour[i], 3) << x << "," << y;
    }
  }

  const Rect whole{{0, 0}, {200, 120}};
  SdlScreen screen{SdlScreen::Kind::Offscreen, {200, 120}};
  engine::DrawList frame{.background = {0, 0, 1, 1}};
};

/// Two pixels: red at half alpha, and green that is wholly clear.
constexpr char kPng[] =
    "\x89\x50\x4E\x47\x0D\x0A\x1A\x0A\x00\x00\x00\x0D\x49\x48\x44\x52\x00\x00\x00\x02\x00\x00\x00"
    "\x01\x08\x06\x00\x00\x00\xF4\x22\x7F\x8A\x00\x00\x00\x0F\x49\x44\x41\x54\x78\x9C\x63\xF8\xCF"
    "\xC0\xD0\xC0\x00\x24\x00\x0D\x7E\x02\x7F\x2F\x4C\x4B\xCB\x00\x00\x00\x00\x49\x45\x4E\x44\xAE"
    "\x42\x60\x82";

TEST_F(SdlScreenTest, APictureIsBlendedAndFilteredWithoutTheColourOfItsClearPixels) {
  auto texture = screen.DecodeTexture({kPng, sizeof kPng - 1});
  ASSERT_TRUE(texture);
  EXPECT_EQ(screen.TextureBytes(), 8u);
  AddQuad(texture.get(), whole, whole);
  ExpectPixel(10, 60, {128, 0, 127});
  // Halfway between the two pixels, filtering premultiplied colours gives (64, 0, 0, 64), and blue
  // shows through at 255 - 64 = 191. Filtering before the multiplication would let the clear
  // pixel's green in here.
  ExpectPixel(100, 60, {64, 0, 191});
  ExpectPixel(190, 60, {0, 0, 255});
  texture.reset();
  EXPECT_EQ(screen.TextureBytes(), 0u);
}

TEST_F(SdlScreenTest, EachBatchHasItsOwnClipAndTheSavedPictureShowsIt) {
  AddQuad(nullptr, whole, {{0, 0}, {50, 20}});
  // An empty clip must hide its quad: taken for no clip at all, it would turn the blue pixels
  // checked below white.
  AddQuad(nullptr, whole, {{60, 60}, {60, 60}});
  AddQuad(nullptr, {{100, 100}, {200, 120}}, whole, 128);
  ExpectPixel(49, 19, {255, 255, 255});
  // The clip's far edge is outside it: with a clip from 0 to 50, the last column drawn is 49.
  ExpectPixel(50, 19, {0, 0, 255});
  ExpectPixel(49, 20, {0, 0, 255});
  ExpectPixel(150, 110, {128, 128, 255});

  const support::ScratchFolder folder;
  ASSERT_TRUE(screen.SavePicture(folder / "frame.png"));
  EXPECT_FALSE(screen.SavePicture(folder / "nowhere/frame.png"));
  const auto saved = screen.DecodeTexture(engine::ReadFile(folder / "frame.png").value());
  frame = {};
  AddQuad(saved.get(), whole, whole);
  ExpectPixel(150, 110, {128, 128, 255});
}

TEST_F(SdlScreenTest, ABakedPageIsPremultipliedAndACutOneOrOneOfAnotherKindIsRefused) {
  const engine::Vec2 kAnyPage(engine::Screen::kLargestPictureSide);
  // The same two pixels.
  constexpr char kWebp[] =
      "\x52\x49\x46\x46\x1C\x00\x00\x00\x57\x45\x42\x50\x56\x50\x38\x4C\x10\x00\x00\x00\x2F\x01\x00"
      "\x00\x10\x0F\x10\xF3\x1F\x03\x18\x8C\x8C\xE8\x7F\x00";
  const std::string_view file(kWebp, sizeof kWebp - 1);
  // More than are decoded at a time stand before it, and one of them is given up.
  std::vector<std::shared_ptr<engine::Texture>> waiting;
  for (int i = 0; i < 6; ++i) waiting.push_back(screen.DecodeAhead(std::string(file), kAnyPage));
  waiting.front().reset();
  const auto texture = screen.DecodeAhead(std::string(file), kAnyPage);
  ASSERT_TRUE(texture);
  AddQuad(texture.get(), whole, whole);
  ExpectPixel(10, 60, {128, 0, 127});
  ExpectPixel(190, 60, {0, 0, 255});
  EXPECT_FALSE(screen.DecodeAhead(std::string(file.substr(0, file.size() - 4)), kAnyPage));
  // A sound picture that is no page would be decoded in the frame that asks for it.
  EXPECT_FALSE(screen.DecodeAhead(std::string(kPng, sizeof kPng - 1), kAnyPage));

  // A screen that needs fewer texels takes the page smaller.
  const auto smaller = screen.DecodeAhead(std::string(file), {1, 1});
  ASSERT_TRUE(smaller);
  EXPECT_EQ(smaller->Size(), engine::Vec2(1, 1));
}

TEST_F(SdlScreenTest, APageIsDrawnWhileAPictureFromOutsideHoldsAllOfItsMemory) {
  constexpr std::size_t kMegabyte = 1 << 20;
  PictureBudget& outside = PictureBudget::Shared();
  // Its decoder holds 74 MB of coefficients, and stays there until it is let go.
  const std::string photo = support::pictures::ProgressiveJpeg({3500, 3500});
  std::latch holding(1), letGo(1);
  engine::FittedPicture shown;
  std::thread shelf([&] {
    bool held = false;
    shown = desktop::DecodeToFit(photo, glm::ivec2(544), [&] {
      // The callback runs on the decoding thread and stops it once, when less than 16 MB of the
      // budget is left. The exchange comes second, so it marks the stop only when that point is
      // reached, and it keeps the latch, which starts at one, from being counted down twice.
      if (outside.Held() > outside.Bytes() - 16 * kMegabyte && !std::exchange(held, true)) {
        holding.count_down();
        letGo.wait();
      }
      return true;
    });
  });
  holding.wait();

  // Of 1024 by 1024, its decoder needs 4 MB besides its pixels: more than is left beside it.
  const auto page = screen.DecodeAhead(support::pictures::LosslessWebp({1024, 1024}),
                                       engine::Vec2(engine::Screen::kLargestPictureSide));
  ASSERT_TRUE(page);
  AddQuad(page.get(), whole, whole);
  // A frame waits for the page a while, and goes on without it when it has not come by then.
  engine::Bitmap picture;
  const auto blue = [&picture] { return picture.pixels[4 * (60 * picture.width + 100) + 2]; };
  // The picture is empty before the first round, and blue() indexes into it, so emptiness is asked
  // first. The background alone gives 255 there; 128 shows that the page is drawn.
  for (int frames = 0; frames < 1000 && (picture.pixels.empty() || blue() != 128); ++frames) {
    screen.Present(frame);
    picture = screen.Picture();
  }
  EXPECT_NEAR(blue(), 128, 2);
  EXPECT_EQ(PictureBudget::Pages().Held(), 0u);

  letGo.count_down();
  // The thread writes shown, which may be read only after the join.
  shelf.join();
  EXPECT_EQ(shown.refusal, "");
}

TEST_F(SdlScreenTest, APictureFromOutsideIsScaledDownAsItIsDecoded) {
  AddQuad(nullptr, {{0, 0}, {100, 120}}, whole);
  screen.Present(frame);
  const support::ScratchFolder folder;
  ASSERT_TRUE(screen.SavePicture(folder / "frame.png"));
  const engine::Bitmap picture = screen.Picture();
  folder.Write("frame.jpg", support::pictures::JpegOf(picture.pixels, 200, 120));
  const auto decoded = [this](const std::string& path, Vec2 largest) {
    engine::Decoding decoding = screen.DecodeToFit(path, largest, false);
    while (!decoding.Done()) std::this_thread::yield();
    return decoding.Take().bitmap;
  };

  // Half white and half blue, 200 by 120, into a place of 50 by 50.
  for (const char* name : {"frame.png", "frame.jpg"}) {
    SCOPED_TRACE(name);
    const engine::Bitmap small = decoded(folder / name, Vec2(50));
    // The tighter side decides: 50 / 200 = 1/4 and 50 / 120 is more, so 120 rows become 30.
    ASSERT_EQ(Vec2(small.width, small.height), Vec2(50, 30));
    const auto pixel = [&small](int x, int y) {
      const auto* at = &small.pixels[4 * (y * small.width + x)];
      return std::vector<int>(at, at + 4);
    };
    // The colours meet at column 25 of the small picture; columns 3 and 46 lie well clear of it,
    // where neither scaling nor the JPEG's losses blur them.
    EXPECT_THAT(pixel(3, 15), ElementsAre(255, 255, 255, 255));
    EXPECT_THAT(pixel(46, 15), ElementsAre(testing::Le(2), testing::Le(2), testing::Ge(253), 255));
  }

  // Red at half alpha beside a clear pixel: the mean is taken of their premultiplied colours.
  const std::string png = folder.Write("two.png", std::string(kPng, sizeof kPng - 1));
  EXPECT_THAT(decoded(png, Vec2(4)).pixels, ElementsAre(128, 0, 0, 128, 0, 0, 0, 0));
  // (128 + 0) / 2 = 64 for red and alpha alike, and the height stays at one pixel though half of
  // one would be due.
  EXPECT_THAT(decoded(png, Vec2(1)).pixels, ElementsAre(64, 0, 0, 64));
  for (const std::string& claim :
       {support::PngHeader(8192, 8192), support::PngHeader(8193, 1), std::string("Not Found")}) {
    // A file that is refused still has to end its decoding, with an empty bitmap, or the wait in
    // decoded() would have no end.
    EXPECT_THAT(decoded(folder.Write("claim", claim), Vec2(50)).pixels, testing::IsEmpty());
  }
  EXPECT_THAT(decoded(folder / "missing", Vec2(50)).pixels, testing::IsEmpty());
}

std::size_t HeapInUse() {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  return __sanitizer_get_current_allocated_bytes();
#else
  return mallinfo2().uordblks;
#endif
}

TEST_F(SdlScreenTest, ADestroyedTextureGivesItsMemoryBackBeforeTheNextPictureTakesAny) {
  constexpr int kSide = 1024;
  constexpr std::size_t kBytes = std::size_t{4} * kSide * kSide;
  const engine::Bitmap last{kSide, kSide, std::vector<std::uint8_t>(kBytes, 255)};
  const engine::Bitmap next{1, 1, std::vector<std::uint8_t>(4, 255)};
  // What is measured is the last round: in the first, the driver makes what it keeps for all its
  // draws to come.
  for (int round = 0; round < 3; ++round) {
    for (const bool drawn : {false, true}) {
      auto texture = screen.MakeTexture(last);
      ASSERT_TRUE(texture);
      // The batches of the last round point at a texture that is gone. The vertices and indices
      // may stay, as AddQuad starts the new batch behind them.
      frame.batches.clear();
      if (drawn) {
        AddQuad(texture.get(), whole, whole);
        screen.Present(frame);
        screen.Picture();
      }
      const std::size_t held = HeapInUse();
      texture.reset();
      EXPECT_TRUE(screen.MakeTexture(next));
      if (round == 2) {
        // Half of the 4 MB is asked for, not all, since other allocations may have grown a little
        // in between.
        EXPECT_LT(HeapInUse() + kBytes / 2, held) << (drawn ? "drawn" : "never drawn");
      }
    }
  }
}

TEST_F(SdlScreenTest, WhatIsNoPictureGivesNoTexture) {
  const std::string png(kPng, sizeof kPng - 1);
  for (const std::string& file : {std::string(), std::string("Not Found"), png.substr(0, 45),
                                  std::string("\xFF\xD8\xFF\xC0 cut short")}) {
    EXPECT_FALSE(screen.DecodeTexture(file));
  }
}

class SdlInputTest : public testing::Test {
 protected:
  using enum engine::InputEvent::Kind;

  // The screen's size goes along because the events count y downwards and the input gives it
  // upwards: with 100 rows, 20 becomes 80.
  void Send(const SDL_Event& event) { input.Handle(event, screen.Size()); }
  void Finger(Uint32 type, SDL_FingerID id) {
    // SDL gives a finger's place as a share of the window: 0.5 of 200 is 100, and 0.25 of 100 is
    // 25 from the top, hence 75 in the test below.
    Send({.tfinger = {.type = type, .touchId = 9, .fingerId = id, .x = 0.5, .y = 0.25}});
  }
  void Window(Uint8 what) { Send({.window = {.type = SDL_WINDOWEVENT, .event = what}}); }

  SdlScreen screen{SdlScreen::Kind::Offscreen, {200, 100}};
  SdlInput input;
};

TEST_F(SdlInputTest, TheMouseTouchesOnlyWhileItsLeftButtonIsDown) {
  Send({.motion = {.type = SDL_MOUSEMOTION, .x = 1, .y = 1}});
  Send({.button = {.type = SDL_MOUSEBUTTONDOWN, .button = SDL_BUTTON_RIGHT}});
  Send({.button = {.type = SDL_MOUSEBUTTONDOWN, .button = SDL_BUTTON_LEFT, .x = 10, .y = 20}});
  Send({.motion = {.type = SDL_MOUSEMOTION, .x = 30, .y = 40}});
  Send({.button = {.type = SDL_MOUSEBUTTONUP, .button = SDL_BUTTON_LEFT, .x = 30, .y = 40}});
  EXPECT_THAT(input.Take(),
              ElementsAre(FieldsAre(Press, Vec2(10, 80), 0), FieldsAre(Move, Vec2(30, 60), 0),
                          FieldsAre(Release, Vec2(30, 60), 0)));
}

TEST_F(SdlInputTest, AFingerKeepsItsNumberUntilItIsLifted) {
  Finger(SDL_FINGERDOWN, 70);
  Finger(SDL_FINGERDOWN, 71);
  Finger(SDL_FINGERUP, 70);
  Finger(SDL_FINGERMOTION, 71);
  // Lifting finger 70 has freed number 0, and the new finger takes it, while finger 71 keeps 1.
  Finger(SDL_FINGERDOWN, 72);
  const Vec2 at(100, 75);
  EXPECT_THAT(input.Take(), ElementsAre(FieldsAre(Press, at, 0), FieldsAre(Press, at, 1),
                                        FieldsAre(Release, at, 0), FieldsAre(Move, at, 1),
                                        FieldsAre(Press, at, 0)));
}

TEST_F(SdlInputTest, TheBackgroundAndTheBackKeyAreEachReportedOnce) {
  Window(SDL_WINDOWEVENT_SHOWN);
  Window(SDL_WINDOWEVENT_MINIMIZED);
  EXPECT_TRUE(input.InBackground());
  // Both events tell of one return, and only one Foreground may come of them.
  Window(SDL_WINDOWEVENT_SHOWN);
  Window(SDL_WINDOWEVENT_RESTORED);
  // A key held down sends more key-downs with repeat set; those are not new presses.
  for (const Uint8 repeat : {0, 1}) {
    Send({.key = {.type = SDL_KEYDOWN, .repeat = repeat, .keysym = {.sym = SDLK_ESCAPE}}});
  }
  const auto is = [](auto kind) { return testing::Field(&engine::InputEvent::kind, kind); };
  EXPECT_THAT(input.Take(), ElementsAre(is(Background), is(Foreground), is(BackKey)));
}

}  // namespace
}  // namespace desktop
