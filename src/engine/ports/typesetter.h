#pragma once

#include <string>
#include <vector>

#include "engine/ports/screen.h"

namespace engine {

/// Start and End follow the direction of the text's script.
enum class TextAlignment { Start, Centre, End };

struct TextRequest {
  std::string text;  ///< UTF-8.
  bool markup =
      false;         ///< Obey <color=#RRGGBB>, <b>, <u> and <link=id>, each with its closing tag.
  std::string font;  ///< A family; empty for the one that suits the language.
  std::string language;  ///< A code, such as "zh-TW".
  float size = 0;        ///< Of the letters, in pixels.
  float width = 0;       ///< Lines wrap at this many pixels; 0 for no wrapping.
  /// Cut to `width` rather than overflow it, the last letters shown giving way to an ellipsis:
  /// after the lines that fit `height` pixels, or with no height each line on its own.
  bool cut = false;
  float height = 0;
  /// Above 0, a text that wraps shows no more lines than this, the last ending in an ellipsis.
  int mostLines = 0;
  bool bold = false;
  TextAlignment alignment = TextAlignment::Start;
  Color color = kBlack;

  bool operator==(const TextRequest&) const = default;
};

struct TypesetText {
  struct Link {
    std::string id;
    Rect area;  ///< A link that wraps has one entry for each line.
  };

  /// Places are pixels from the top left corner of the text's box, which is as wide as the request
  /// (without wrapping: as its longest line) and as high as its lines.
  Vec2 boxSize{0};
  Bitmap bitmap;         ///< Just the ink, which may overhang the box; empty when only measured.
  Vec2 bitmapOffset{0};  ///< Where the bitmap's top left corner lies.
  std::vector<Link> links;
  int missingGlyphs = 0;
  bool splitsAWord = false;  ///< One that is longer than a line.
};

class Typesetter {
 public:
  virtual ~Typesetter() = default;
  /// Everything but the bitmap.
  virtual TypesetText Measure(const TextRequest& request) = 0;
  virtual TypesetText Draw(const TextRequest& request) = 0;
};

}  // namespace engine
