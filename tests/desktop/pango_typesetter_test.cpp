/*
 * Lays out and draws short texts with PangoTypesetter and checks glyphs, line starts, wrapping,
 * links and cutting. Exact widths depend on the fonts, so expected positions have tolerances or
 * are measured from other texts with the same typesetter. The last test gives text to ReadMarkup
 * alone, without any drawing.
 */
#include "desktop/pango_typesetter.h"

#include <gmock/gmock.h>

#include "desktop/markup.h"

namespace desktop {
namespace {

using engine::TextAlignment;
using engine::TypesetText;

bool HasPixel(const engine::Bitmap& bitmap, std::array<std::uint8_t, 4> colour) {
  // A pixel is four bytes, and all of them must be equal. Blended edge pixels do not match, so a
  // hit means a spot that is fully covered.
  for (auto pixel = bitmap.pixels.begin(); pixel != bitmap.pixels.end(); pixel += 4) {
    if (std::equal(colour.begin(), colour.end(), pixel)) return true;
  }
  return false;
}

TEST(PangoTypesetterTest, EveryScriptOfTheInterfaceHasItsLetters) {
  const std::pair<const char*, const char*> samples[] = {
      {"ar", "هل تريد مغادرة التطبيق؟"},
      {"el", "Θέλετε"},
      {"he", "האם אתה"},
      {"hi", "क्या आप"},
      {"ja", "アプリを終了しますか？"},
      {"ko", "앱을 종료"},
      {"ml", "മലയാളം"},
      {"th", "คุณต้องการ"},
      {"uk", "Їжак"},
      {"vi", "ứng dụng"},
      {"zh-TW", "你想離開"},
      {"ro", "Doriți"},
  };
  PangoTypesetter typesetter;
  for (const auto& [language, text] : samples) {
    const TypesetText drawn = typesetter.Draw({.text = text, .language = language, .size = 60});
    EXPECT_EQ(drawn.missingGlyphs, 0) << language;
    EXPECT_TRUE(HasPixel(drawn.bitmap, {0, 0, 0, 255})) << language;
  }
  // The last private-use character has no letter in ordinary fonts. It shows that missing glyphs
  // are counted at all, without which the zeros above would prove nothing.
  EXPECT_EQ(typesetter.Measure({.text = "\U0010FFFD", .size = 60}).missingGlyphs, 1);
}

TEST(PangoTypesetterTest, ALineStartsOnTheSideOfItsScript) {
  PangoTypesetter typesetter;
  // Gives the left edge of the ink within a box 600 wide.
  const auto inkLeft = [&](const char* text, TextAlignment alignment) {
    return typesetter.Draw({.text = text, .size = 20, .width = 600, .alignment = alignment})
        .bitmapOffset.x;
  };
  EXPECT_LT(inkLeft("Pip", TextAlignment::Start), 10);
  // The middle is at 300 and the word is about 30 wide, so its ink begins near 285.
  EXPECT_NEAR(inkLeft("Pip", TextAlignment::Centre), 285, 10);
  EXPECT_GT(inkLeft("Pip", TextAlignment::End), 550);
  // Hebrew runs from right to left, so its start is the right side, though no language is given.
  EXPECT_GT(inkLeft("שלום", TextAlignment::Start), 500);
}

TEST(PangoTypesetterTest, TellsAWordThatIsSplitFromLinesThatWrap) {
  PangoTypesetter typesetter;
  const auto splits = [&](const char* text) {
    return typesetter.Measure({.text = text, .size = 40, .width = 200}).splitsAWord;
  };
  // The long word is wider than 200 by itself and has to be broken inside.
  EXPECT_TRUE(splits("Über Datenschutzerklärung"));
  EXPECT_FALSE(splits("Über uns und über Pip"));
  // Japanese may break between characters without spaces, so such a line end is no split word.
  EXPECT_FALSE(splits("文字が読めなくても大丈夫"));
}

TEST(PangoTypesetterTest, TagsAreObeyedOnlyWithMarkupOn) {
  PangoTypesetter typesetter;
  // The last byte is not valid UTF-8, and drawing has to cope with it both with and without
  // markup.
  engine::TextRequest request{.text = "<color=#FF0000>I</color>I \xFF", .size = 80};
  EXPECT_FALSE(HasPixel(typesetter.Draw(request).bitmap, {255, 0, 0, 255}));
  request.markup = true;
  request.color = {0, 0, 1, 0.5};
  const engine::Bitmap bitmap = typesetter.Draw(request).bitmap;
  // Colours are multiplied by their opacity: half of 255 is 127. The tag replaces the colour but
  // keeps the opacity of the request, so red and blue are both at half.
  EXPECT_TRUE(HasPixel(bitmap, {127, 0, 0, 127}));
  EXPECT_TRUE(HasPixel(bitmap, {0, 0, 127, 127}));
}

TEST(PangoTypesetterTest, ALinkThatWrapsHasAnAreaOnEachLine) {
  PangoTypesetter typesetter;
  const auto widthOf = [&](const char* text) {
    return typesetter.Measure({.text = text, .size = 40}).boxSize.x;
  };
  const TypesetText text =
      typesetter.Measure({.text = "Read the <link=\"terms\">terms of use</link> now",
                          .markup = true,
                          .size = 40,
                          .width = widthOf("Read the terms") + 15});
  ASSERT_EQ(text.links.size(), 2u);
  EXPECT_EQ(text.links[1].id, "terms");
  EXPECT_NEAR(text.links[0].area.min.x, widthOf("Read the "), 2);
  EXPECT_NEAR(text.links[0].area.max.x, widthOf("Read the terms"), 2);
  // The second area starts at the left edge, exactly where the first one ends below.
  EXPECT_EQ(text.links[1].area.min, engine::Vec2(0, text.links[0].area.max.y));
  EXPECT_NEAR(text.links[1].area.max.x, widthOf("of use"), 2);
}

TEST(PangoTypesetterTest, WordsCutToTheirRoomEndWithinItAndAParagraphWithinItsLines) {
  PangoTypesetter typesetter;
  const std::string words = "Tap a friend in the menu and play together.";
  const TypesetText label = typesetter.Draw({.text = words, .size = 40, .width = 200, .cut = true});
  const TypesetText line = typesetter.Measure({.text = "Tap", .size = 40});
  // Cut without a height, the text stays on one line and its box takes the full width.
  EXPECT_EQ(label.boxSize, engine::Vec2(200, line.boxSize.y));
  EXPECT_LE(label.bitmap.width, 202);

  // A height of 100 has room for more than one line, so the text wraps before it is cut.
  const TypesetText paragraph =
      typesetter.Measure({.text = words, .size = 40, .width = 200, .cut = true, .height = 100});
  EXPECT_LE(paragraph.boxSize.y, 100);
  EXPECT_GT(paragraph.boxSize.y, line.boxSize.y);

  std::string many;
  for (int i = 0; i < 40; ++i) many += "word ";
  const auto height = [&](int mostLines) {
    return typesetter.Measure({.text = many, .size = 40, .width = 200, .mostLines = mostLines})
        .boxSize.y;
  };
  EXPECT_NEAR(height(3), 3 * line.boxSize.y, 1);
  // Zero stands for no limit on the lines.
  EXPECT_GT(height(0), 10 * line.boxSize.y);
}

TEST(MarkupTest, WhatIsNoTagStaysInTheText) {
  for (const char* text :
       {"1 < 2 > 0", "<i>x</i>", "</b>", "<color=red>", "<link>", "<b", "&amp;"}) {
    EXPECT_EQ(ReadMarkup(text).text, text);
  }
  // The first "<" begins no tag and stays, so the text is "a<bcd". Bold covers "bc", from 2 up to
  // but not including 4. The underline starts at 3, is not closed and runs to the end at 5; the
  // two may overlap without being nested.
  const MarkedText marked = ReadMarkup("a<<b>b<u>c</b>d");
  EXPECT_EQ(marked.text, "a<bcd");
  using enum MarkedText::Span::Kind;
  EXPECT_THAT(marked.spans, testing::ElementsAre(testing::FieldsAre(Bold, "", 2, 4),
                                                 testing::FieldsAre(Underline, "", 3, 5)));
}

}  // namespace
}  // namespace desktop
