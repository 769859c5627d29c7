#include "desktop/pictures.h"

#include <gmock/gmock.h>

#include <functional>

#include "support/pictures/hostile_pictures.h"
#include "support/scratch.h"

namespace desktop {
namespace {

namespace make = support::pictures;
using testing::HasSubstr;

const glm::ivec2 kIcon(544);

struct Case {
  const char* what;
  std::function<std::string()> file;
  glm::ivec2 place;
  /// Empty when the picture is shown, at `shown` pixels.
  std::string refusal;
  glm::ivec2 shown{0};
};

void PrintTo(const Case& each, std::ostream* out) { *out << each.what; }

class EveryShapeOfPicture : public testing::TestWithParam<Case> {};

TEST_P(EveryShapeOfPicture, IsShownInItsPlaceOrRefusedWithinItsBounds) {
  const Case& each = GetParam();
  const engine::FittedPicture picture = DecodeToFit(each.file(), each.place);
  if (each.refusal.empty()) {
    EXPECT_EQ(picture.refusal, "");
  } else {
    EXPECT_THAT(picture.refusal, HasSubstr(each.refusal));
  }
  const glm::ivec2 shown(picture.bitmap.width, picture.bitmap.height);
  EXPECT_EQ(shown, each.shown);
  EXPECT_EQ(picture.bitmap.pixels.size(), std::size_t{4} * shown.x * shown.y);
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
                    // Its decoder would hold 17 MB of coefficients, whatever its place.
                    Case{"progressive JPEG over the bound",
                         [] {
                           return make::ProgressiveJpeg({1700, 1700});
                         },
                         kIcon, "would need 17 MB"},
                    Case{"progressive JPEG within it",
                         [] {
                           return make::ProgressiveJpeg({1000, 500});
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
                    Case{"lossless WebP over the bound",
                         [] {
                           return make::LosslessWebp({2100, 2100});
                         },
                         kIcon, "would need 17 MB"},
                    Case{"lossless WebP within it",
                         [] {
                           return make::LosslessWebp({600, 300});
                         },
                         kIcon,
                         "",
                         {544, 272}},
                    Case{"lossy WebP whose alpha is over the bound",
                         [] {
                           return make::LossyWebpWithAlpha({3000, 3000});
                         },
                         kIcon, "would need 18 MB"},
                    Case{"lossy WebP with alpha within it",
                         [] {
                           return make::LossyWebpWithAlpha({600, 600});
                         },
                         kIcon,
                         "",
                         {544, 544}},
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
                    Case{"interlaced PNG over the bound",
                         [] {
                           return make::InterlacedPng({2100, 2100});
                         },
                         kIcon, "would need 17 MB"},
                    Case{"PNG cut short",
                         [] {
                           return make::Png({64, 64}).substr(0, 60);
                         },
                         kIcon, "damaged"},
                    Case{"no picture", [] { return std::string("Not Found"); }, kIcon,
                         "no picture"}));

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

TEST(Pictures, AFileFarLargerThanItsPixelsIsKeptInTheirFormAndAnHonestOneAsItCame) {
  const support::ScratchFolder folder;
  const std::string swollen =
      folder.Write("swollen", make::PngWithDataPastItsRows({16, 16}, 256 << 20, false));
  const std::string honest = folder.Write("honest", make::Png({400, 300}));
  const auto never = [] { return true; };
  const engine::FittedPicture kept = DecodeFileToFit(swollen, kIcon, true, never);
  EXPECT_FALSE(kept.Scaled());
  EXPECT_LT(kept.fittedFile.size(), 4096u);
  EXPECT_EQ(DecodeToFit(kept.fittedFile, kIcon).bitmap.pixels, kept.bitmap.pixels);
  EXPECT_EQ(DecodeFileToFit(honest, kIcon, true, never).fittedFile, "");
}

TEST(Pictures, AFittedPictureBecomesAFileOfItsOwnThatDecodesTheSame) {
  const engine::FittedPicture picture = DecodeToFit(make::LossyWebpWithAlpha({600, 300}), kIcon);
  ASSERT_TRUE(picture.Scaled());
  const engine::FittedPicture again = DecodeToFit(EncodePng(picture.bitmap), kIcon);
  EXPECT_FALSE(again.Scaled());
  ASSERT_EQ(again.bitmap.pixels.size(), picture.bitmap.pixels.size());
  // Colours kept apart from their alpha lose a little where the alpha is small.
  int off = 0;
  for (std::size_t i = 0; i < again.bitmap.pixels.size(); ++i) {
    off = std::max(off, std::abs(again.bitmap.pixels[i] - picture.bitmap.pixels[i]));
  }
  EXPECT_LE(off, 1);
}

}  // namespace
}  // namespace desktop
