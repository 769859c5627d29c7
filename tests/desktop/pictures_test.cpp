#include "desktop/pictures.h"

#include "desktop/picture_files.h"

#include <gmock/gmock.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <latch>
#include <optional>
#include <thread>

#include "engine/base/log.h"
#include "support/pictures/hostile_pictures.h"
#include "support/scratch.h"

namespace desktop {
namespace {

namespace make = support::pictures;
using testing::HasSubstr;

const glm::ivec2 kIcon(544);
constexpr std::size_t kMegabyte = 1 << 20;

struct Case {
  const char* what;
  std::function<std::string()> file;
  glm::ivec2 place;
  /// Empty when the picture is shown, at `shown` pixels.
  std::string refusal;
  glm::ivec2 shown{0};
  /// Of the budget that the decode has to itself; none for the device's.
  std::size_t budget = 0;
};

void PrintTo(const Case& each, std::ostream* out) { *out << each.what; }

class EveryShapeOfPicture : public testing::TestWithParam<Case> {};

TEST_P(EveryShapeOfPicture, IsShownInItsPlaceOrRefusedWithinItsBounds) {
  const Case& each = GetParam();
  std::optional<PictureBudget> own;
  if (each.budget) own.emplace(each.budget);
  PictureBudget& budget = own ? *own : PictureBudget::Shared();
  engine::FittedPicture picture = DecodeToFit(each.file(), each.place, {}, budget);
  if (each.refusal.empty()) {
    EXPECT_EQ(picture.refusal, "");
  } else {
    EXPECT_THAT(picture.refusal, HasSubstr(each.refusal));
    EXPECT_TRUE(picture.Lasting());
  }
  const glm::ivec2 shown(picture.bitmap.width, picture.bitmap.height);
  EXPECT_EQ(shown, each.shown);
  EXPECT_EQ(picture.bitmap.pixels.size(), std::size_t{4} * shown.x * shown.y);
  // Its pixels stay charged for as long as it holds them, and no more than they.
  EXPECT_EQ(budget.Held(), picture.bitmap.pixels.size());
  picture.memory.reset();
  EXPECT_EQ(budget.Held(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    FromOutside, EveryShapeOfPicture,
    testing::Values(Case{"plain PNG",
                         [] {
                           return make::Png({40, 30});
                         },
                         kIcon,
                         "",
                         {40, 30}},
                    Case{"baseline JPEG",
                         [] {
                           return make::Jpeg({1200, 600});
                         },
                         kIcon,
                         "",
                         {544, 272}},
                    Case{"lossy WebP",
                         [] {
                           return make::LossyWebp({1088, 544});
                         },
                         kIcon,
                         "",
                         {544, 272}},
                    // Its decoder holds 17 MB of coefficients, whatever its place.
                    Case{"progressive JPEG at 4:4:4",
                         [] {
                           return make::ProgressiveJpeg({1700, 1700});
                         },
                         kIcon,
                         "",
                         {544, 544}},
                    Case{"progressive JPEG over its budget",
                         [] {
                           return make::ProgressiveJpeg({1700, 1700});
                         },
                         kIcon,
                         "would need more than 8 MB",
                         {0, 0},
                         8 * kMegabyte},
                    // 37 MB of coefficients.
                    Case{"a phone's progressive photograph",
                         [] {
                           return make::PhoneJpeg({4032, 3024});
                         },
                         kIcon,
                         "",
                         {544, 408}},
                    Case{"arithmetic-coded JPEG",
                         [] {
                           return make::ArithmeticJpeg({600, 300});
                         },
                         kIcon,
                         "",
                         {544, 272}},
                    Case{"JPEG of 640 scans",
                         [] {
                           return make::JpegOfManyScans({64, 64});
                         },
                         kIcon, "too many scans"},
                    // A reader of its own would take the comment's frame of 16 by 16.
                    Case{"fill bytes before a frame of 12000",
                         [] {
                           return make::JpegWithFillBytes({64, 64}, 12000);
                         },
                         kIcon, "too large: 12000 by 12000"},
                    Case{"fill bytes before a frame of 64",
                         [] {
                           return make::JpegWithFillBytes({64, 64}, 64);
                         },
                         kIcon,
                         "",
                         {64, 64}},
                    Case{"CMYK JPEG larger than its place",
                         [] {
                           return make::CmykJpeg({600, 600});
                         },
                         kIcon,
                         "",
                         {544, 544}},
                    // Its decoder holds the whole picture, 4 bytes a pixel.
                    Case{"lossless WebP",
                         [] {
                           return make::LosslessWebp({2100, 2100});
                         },
                         kIcon,
                         "",
                         {544, 544}},
                    Case{"lossless WebP over its budget",
                         [] {
                           return make::LosslessWebp({2100, 2100});
                         },
                         kIcon,
                         "would need more than 8 MB",
                         {0, 0},
                         8 * kMegabyte},
                    // Some 5 KB of tables for each group, from 0.3 MB of file, where the whole
                    // picture takes 4 MB.
                    Case{"lossless WebP of 65,536 Huffman groups",
                         [] { return make::LosslessWebpOfManyGroups(1024, 1 << 16); }, kIcon,
                         "would need more than 80 MB"},
                    Case{"lossless WebP of a few Huffman groups",
                         [] { return make::LosslessWebpOfManyGroups(600, 16); },
                         kIcon,
                         "",
                         {544, 544}},
                    Case{"lossy WebP with alpha",
                         [] {
                           return make::LossyWebpWithAlpha({3000, 3000});
                         },
                         kIcon,
                         "",
                         {544, 544}},
                    // Its soft alpha is held whole at 4 bytes a pixel and at 1 beside: 63 MB.
                    Case{"lossy WebP of 4096 by 3072 with a filtered lossless alpha",
                         [] {
                           return make::LossyWebpWithFilteredAlpha({4096, 3072});
                         },
                         glm::ivec2(2160, 864),
                         "",
                         {1152, 864}},
                    Case{"lossy WebP whose alpha is over its budget",
                         [] {
                           return make::LossyWebpWithAlpha({3000, 3000});
                         },
                         kIcon,
                         "would need more than 4 MB",
                         {0, 0},
                         4 * kMegabyte},
                    // Reading on past the last row would meet the end of the file.
                    Case{"PNG with data past its rows",
                         [] {
                           return make::PngWithDataPastItsRows({16, 16}, 64 << 20, true);
                         },
                         kIcon,
                         "",
                         {16, 16}},
                    Case{"interlaced PNG larger than its place",
                         [] {
                           return make::InterlacedPng({600, 600});
                         },
                         kIcon,
                         "",
                         {544, 544}},
                    // It holds 16 bytes for each pixel of its place, not the whole picture.
                    Case{"large interlaced PNG",
                         [] {
                           return make::InterlacedPng({2100, 2100});
                         },
                         kIcon,
                         "",
                         {544, 544},
                         6 * kMegabyte},
                    Case{"interlaced PNG over its budget",
                         [] {
                           return make::InterlacedPng({2100, 2100});
                         },
                         kIcon,
                         "would need more than 4 MB",
                         {0, 0},
                         4 * kMegabyte},
                    Case{"PNG cut short",
                         [] {
                           return make::Png({64, 64}).substr(0, 60);
                         },
                         kIcon, "damaged"},
                    Case{"no picture", [] { return std::string("Not Found"); }, kIcon,
                         "no picture"}));

/// The largest difference of one channel of one pixel.
int Difference(const engine::Bitmap& one, const engine::Bitmap& other) {
  if (one.width != other.width || one.height != other.height) return 256;
  int off = 0;
  for (std::size_t i = 0; i < one.pixels.size(); ++i) {
    off = std::max(off, std::abs(one.pixels[i] - other.pixels[i]));
  }
  return off;
}

/// Smaller than its own size, each pixel is the mean of a block of the picture, and the blocks are
/// counted from the side where it was stored.
constexpr int kTurned = 4;

double MeanDifference(const engine::Bitmap& one, const engine::Bitmap& other) {
  if (one.pixels.size() != other.pixels.size() || one.pixels.empty()) return 256;
  double sum = 0;
  for (std::size_t i = 0; i < one.pixels.size(); ++i)
    sum += std::abs(one.pixels[i] - other.pixels[i]);
  return sum / static_cast<double>(one.pixels.size());
}

struct Likeness {
  const char* what;
  std::function<std::string(make::Look)> file;
  /// Lossy formats are near their plain encoding, not equal.
  int off = 0;
};

void PrintTo(const Likeness& each, std::ostream* out) { *out << each.what; }

class PictureAsMeant : public testing::TestWithParam<Likeness> {};

/// As a plain PNG of the same pixels shows, upright and whole, both at its own size and smaller.
TEST_P(PictureAsMeant, LooksAsItsPlainEncoding) {
  const make::Look look{96, 64};
  for (const glm::ivec2 place : {glm::ivec2(96, 64), glm::ivec2(40)}) {
    SCOPED_TRACE(place.x);
    const engine::FittedPicture plain = DecodeToFit(make::Png(look), place);
    const engine::FittedPicture picture = DecodeToFit(GetParam().file(look), place);
    ASSERT_EQ(picture.refusal, "");
    EXPECT_EQ(picture.ownSize, engine::Vec2(96, 64));
    EXPECT_LE(Difference(picture.bitmap, plain.bitmap), GetParam().off);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Honest, PictureAsMeant,
    testing::Values(
        Likeness{"interlaced PNG", make::InterlacedPng},
        Likeness{"PNG mirrored", [](make::Look look) { return make::TurnedPng(look, 2); }, kTurned},
        Likeness{"PNG upside down", [](make::Look look) { return make::TurnedPng(look, 3); },
                 kTurned},
        Likeness{"PNG flipped", [](make::Look look) { return make::TurnedPng(look, 4); }, kTurned},
        Likeness{"PNG transposed", [](make::Look look) { return make::TurnedPng(look, 5); }},
        Likeness{"PNG turned clockwise", [](make::Look look) { return make::TurnedPng(look, 6); },
                 kTurned},
        Likeness{"PNG transversed", [](make::Look look) { return make::TurnedPng(look, 7); },
                 kTurned},
        Likeness{"PNG turned anticlockwise",
                 [](make::Look look) { return make::TurnedPng(look, 8); }, kTurned},
        Likeness{"WebP turned clockwise", [](make::Look look) { return make::TurnedWebp(look, 6); },
                 kTurned},
        Likeness{"phone's JPEG turned clockwise",
                 [](make::Look look) { return make::TurnedJpeg(look, 6); }, 24},
        Likeness{"phone's JPEG turned anticlockwise",
                 [](make::Look look) { return make::TurnedJpeg(look, 8); }, 24},
        Likeness{"baseline JPEG", make::Jpeg, 24},
        Likeness{"progressive JPEG at 4:4:4", make::ProgressiveJpeg, 24},
        Likeness{"progressive JPEG at 4:2:0", make::PhoneJpeg, 24},
        Likeness{"arithmetic-coded JPEG", make::ArithmeticJpeg, 24}));

TEST(Pictures, ALossyPhotographWithASoftAlphaShowsAsItsPlainEncoding) {
  const make::Look look{4096, 3072};
  const glm::ivec2 banner(2160, 864);
  // The larger decode first: the budget holds it beside the pixels of the other, not beside both.
  const engine::FittedPicture lossy = DecodeToFit(make::LossyWebpWithFilteredAlpha(look), banner);
  const engine::FittedPicture plain = DecodeToFit(make::PngOfSoftAlpha(look), banner);
  ASSERT_EQ(lossy.refusal, "");
  EXPECT_EQ(lossy.ownSize, plain.ownSize);
  EXPECT_LE(MeanDifference(lossy.bitmap, plain.bitmap), 2.0);
}

TEST(Pictures, AnInterlacedPngIntoOnePixelIsTheMeanOfAllOfIt) {
  // Each pixel of the place covers more than 32 bits can sum.
  const make::Look look{4200, 4200};
  const engine::FittedPicture plain = DecodeToFit(make::Png(look), glm::ivec2(1));
  const engine::FittedPicture interlaced = DecodeToFit(make::InterlacedPng(look), glm::ivec2(1));
  ASSERT_EQ(interlaced.refusal, "");
  EXPECT_EQ(interlaced.bitmap.pixels, plain.bitmap.pixels);
}

/// A decode of `file` that holds more than half of `budget` and stays there until `letGo`; it has
/// got that far when this returns. Its pixels are let go of as soon as they come, as an upload
/// lets them go.
std::thread HeldAtHalfTheBudget(PictureBudget& budget, const std::string& file, std::latch& letGo,
                                engine::FittedPicture& result) {
  auto holding = std::make_shared<std::latch>(1);
  std::thread decode([&budget, &file, &letGo, &result, holding] {
    bool held = false;
    result = DecodeToFit(
        file, kIcon,
        [&] {
          if (budget.Held() > budget.Bytes() / 2 && !std::exchange(held, true)) {
            holding->count_down();
            letGo.wait();
          }
          return true;
        },
        budget);
    result.memory.reset();
  });
  holding->wait();
  return decode;
}

TEST(PictureBudget, ALargeDecodeWaitsForRoomThatAnotherHolds) {
  PictureBudget budget(8 * kMegabyte);
  // Each holds 6 MB of coefficients.
  const std::string file = make::ProgressiveJpeg({1000, 1000});
  std::latch waiting(1), letGo(1);
  engine::FittedPicture first, second;
  std::thread one = HeldAtHalfTheBudget(budget, file, letGo, first);
  std::atomic<bool> waited = false;
  std::thread two([&] {
    second = DecodeToFit(
        file, kIcon,
        [&] {
          // Asked with no account open only while it waits for room.
          if (!DecodeAccount::Current() && !waited.exchange(true)) waiting.count_down();
          return true;
        },
        budget);
  });
  waiting.wait();
  letGo.count_down();
  one.join();
  two.join();
  EXPECT_EQ(first.refusal, "");
  EXPECT_EQ(second.refusal, "");
  EXPECT_EQ(budget.Held(), second.bitmap.pixels.size());
}

/// A `goOn` that counts down `waiting` the first time that it is asked with no account open, which
/// it is only while its decode waits for room.
GoOn CountsDownOnceWaiting(std::latch& waiting) {
  auto waited = std::make_shared<std::atomic<bool>>(false);
  return [&waiting, waited] {
    if (!DecodeAccount::Current() && !waited->exchange(true)) waiting.count_down();
    return true;
  };
}

TEST(PictureBudget, OneWhoWaitsKeepsItsPlaceAndNoYoungerOneTakesItsRoom) {
  PictureBudget budget(8 * kMegabyte);
  // Each needs 6 MB: one at a time.
  const std::string file = make::ProgressiveJpeg({1000, 1000});
  std::latch letGo(1), secondWaits(1), thirdWaits(1);
  engine::FittedPicture first, second, third;
  std::atomic<int> ended = 0;
  int secondEnded = 0, thirdEnded = 0;
  std::thread one = HeldAtHalfTheBudget(budget, file, letGo, first);
  std::thread two([&] {
    second = DecodeToFit(file, kIcon, CountsDownOnceWaiting(secondWaits), budget);
    second.memory.reset();
    secondEnded = ++ended;
  });
  secondWaits.wait();
  std::thread three([&] {
    third = DecodeToFit(file, kIcon, CountsDownOnceWaiting(thirdWaits), budget);
    third.memory.reset();
    thirdEnded = ++ended;
  });
  thirdWaits.wait();
  letGo.count_down();
  for (std::thread* each : {&one, &two, &three}) each->join();
  EXPECT_LT(secondEnded, thirdEnded);
  for (const auto* each : {&first, &second, &third}) EXPECT_EQ(each->refusal, "");
  EXPECT_EQ(budget.Held(), 0u);
}

/// A decode that nobody waits for ends while the program ends, after every static that was made
/// after it began has been destroyed.
void QuitWhileADecodeIsHeld() {
  static auto* const letGo = new std::latch(1);
  static auto* const ended = new std::atomic<bool>(false);
  // Run last, as it is registered first: it lets the decode go on, and waits for its end.
  std::atexit([] {
    letGo->count_down();
    while (!*ended) std::this_thread::yield();
  });
  static const std::string file = make::ProgressiveJpeg({600, 600});
  auto* const holding = new std::latch(1);
  std::thread([holding] {
    DecodeToFit(file, kIcon, [holding] {
      if (DecodeAccount::Current() && PictureBudget::Shared().Held() > 0) {
        holding->count_down();
        letGo->wait();
      }
      return true;
    });
    engine::Log("The decode has ended");
    *ended = true;
  }).detach();
  holding->wait();
  std::exit(0);
}

TEST(PictureBudgetDeathTest, AQuitWhileADecodeRunsTouchesNothingThatIsGone) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(QuitWhileADecodeIsHeld(), testing::ExitedWithCode(0), "The decode has ended");
}

TEST(PictureBudget, OneWhoWaitsForRoomStopsWhenNoLongerWanted) {
  PictureBudget budget(8 * kMegabyte);
  const std::string file = make::ProgressiveJpeg({1000, 1000});
  std::latch letGo(1);
  engine::FittedPicture first;
  std::thread one = HeldAtHalfTheBudget(budget, file, letGo, first);
  const engine::FittedPicture second = DecodeToFit(
      file, kIcon, [] { return DecodeAccount::Current() != nullptr; }, budget);
  letGo.count_down();
  one.join();
  EXPECT_TRUE(second.abandoned);
  EXPECT_FALSE(second.Lasting());
}

TEST(Pictures, ACmykJpegTakesItsInkForLight) {
  const engine::FittedPicture picture = DecodeToFit(make::CmykJpeg({64, 64}), kIcon);
  ASSERT_EQ(picture.bitmap.width, 64);
  // The same colours as the RGB fixtures: red across, green down, blue at half.
  const auto pixel = [&](int x, int y) {
    const auto* at = &picture.bitmap.pixels[4 * (y * 64 + x)];
    return std::vector<int>(at, at + 4);
  };
  using testing::AllOf;
  using testing::Ge;
  using testing::Le;
  EXPECT_THAT(pixel(1, 1), testing::ElementsAre(Le(12), Le(12), AllOf(Ge(118), Le(138)), 255));
  EXPECT_THAT(pixel(62, 62), testing::ElementsAre(Ge(240), Ge(240), AllOf(Ge(118), Le(138)), 255));
}

struct Abandoning {
  const char* what;
  std::function<std::string()> file;
  int leastAsked;
};

void PrintTo(const Abandoning& each, std::ostream* out) { *out << each.what; }

class AbandonedDecode : public testing::TestWithParam<Abandoning> {};

/// A decode asks whether to go on at least once a row, and stops at the first no.
TEST_P(AbandonedDecode, StopsAtOnceWhenNoLongerWanted) {
  const std::string file = GetParam().file();
  int asked = 0;
  EXPECT_EQ(DecodeToFit(file, kIcon, [&] { return ++asked > 0; }).refusal, "");
  EXPECT_GE(asked, GetParam().leastAsked);
  for (const int wanted : {0, 1, asked / 2}) {
    int left = wanted;
    int askedNow = 0;
    const engine::FittedPicture picture = DecodeToFit(file, kIcon, [&] {
      ++askedNow;
      return left-- > 0;
    });
    EXPECT_EQ(picture.refusal, kNoLongerWanted) << wanted;
    EXPECT_EQ(askedNow, wanted + 1);
    EXPECT_TRUE(picture.bitmap.pixels.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(
    EveryDecoder, AbandonedDecode,
    testing::Values(Abandoning{"PNG",
                               [] {
                                 return make::Png({128, 64});
                               },
                               64},
                    Abandoning{"interlaced PNG",
                               [] {
                                 return make::InterlacedPng({128, 64});
                               },
                               64},
                    Abandoning{"JPEG",
                               [] {
                                 return make::Jpeg({128, 64});
                               },
                               64},
                    Abandoning{"progressive JPEG",
                               [] {
                                 return make::ProgressiveJpeg({128, 64});
                               },
                               64},
                    // Between two pieces of the file, which its decoder takes one by one.
                    Abandoning{"WebP",
                               [] {
                                 return make::LossyWebp({2048, 2048, true});
                               },
                               8}));

struct Keeping {
  const char* what;
  std::function<std::string()> file;
  glm::ivec2 place;
  /// How the fitted file begins; empty when the file is kept as it came.
  std::string form;
  /// At most, in bytes.
  std::size_t largest = 0;
};

void PrintTo(const Keeping& each, std::ostream* out) { *out << each.what; }

class FittedForm : public testing::TestWithParam<Keeping> {};

/// What the cache keeps is small, holds no bulk, and shows as the picture does.
TEST_P(FittedForm, IsCompactAndShowsTheSame) {
  const Keeping& each = GetParam();
  const support::ScratchFolder folder;
  const std::string path = folder.Write("picture", each.file());
  const engine::FittedPicture picture =
      DecodeFileToFit(path, each.place, true, [] { return true; });
  ASSERT_EQ(picture.refusal, "");
  if (each.form.empty()) {
    EXPECT_EQ(picture.fittedFile, "");
    return;
  }
  EXPECT_TRUE(picture.fittedFile.starts_with(each.form)) << picture.fittedFile.substr(0, 4);
  EXPECT_LE(picture.fittedFile.size(), each.largest);
  const engine::FittedPicture again = DecodeToFit(picture.fittedFile, each.place);
  EXPECT_FALSE(again.Scaled());
  // Within what a lossy form loses of noise, the hardest photograph there is.
  EXPECT_LE(MeanDifference(again.bitmap, picture.bitmap), 10.0);
  EXPECT_EQ(LookThrough(picture.fittedFile).orientation, Orientation::AsStored);
}

INSTANTIATE_TEST_SUITE_P(
    InTheCache, FittedForm,
    testing::Values(Keeping{"an honest PNG that fits",
                            [] {
                              return make::Png({400, 300});
                            },
                            kIcon},
                    Keeping{"a photograph as a banner",
                            [] {
                              return make::Jpeg({2300, 2300, true});
                            },
                            glm::ivec2(2160, 864), "\xFF\xD8", 400 << 10},
                    Keeping{"a picture with alpha",
                            [] {
                              return make::LossyWebpWithAlpha({1200, 600});
                            },
                            kIcon, "RIFF", 64 << 10},
                    Keeping{"a PNG far larger than its pixels",
                            [] {
                              return make::PngWithDataPastItsRows({16, 16}, 256 << 20, false);
                            },
                            kIcon, "\xFF\xD8", 4 << 10},
                    Keeping{"a PNG with 100 KB of text",
                            [] {
                              return make::PngWithText({64, 64}, 100 << 10);
                            },
                            kIcon, "\xFF\xD8", 16 << 10},
                    Keeping{"a turned photograph that fits",
                            [] {
                              return make::TurnedJpeg({300, 200}, 6);
                            },
                            kIcon, "\xFF\xD8", 64 << 10}));

TEST(Pictures, AFittedPictureBecomesAFileOfItsOwnThatDecodesTheSame) {
  const engine::FittedPicture picture = DecodeToFit(make::LossyWebpWithAlpha({600, 300}), kIcon);
  ASSERT_TRUE(picture.Scaled());
  const engine::FittedPicture again = DecodeToFit(EncodePng(picture.bitmap), kIcon);
  EXPECT_FALSE(again.Scaled());
  // Colours kept apart from their alpha lose a little where the alpha is small.
  EXPECT_LE(Difference(again.bitmap, picture.bitmap), 1);
}

}  // namespace
}  // namespace desktop
