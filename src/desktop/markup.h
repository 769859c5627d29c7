#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace desktop {

/// A text with its tags taken out.
struct MarkedText {
  struct Span {
    enum class Kind { Colour, Bold, Underline, Link };

    Kind kind;
    std::string value;  ///< "#RRGGBB", or a link's id.
    int begin = 0;      ///< Bytes into `text`.
    int end = 0;
  };

  std::string text;
  std::vector<Span> spans;  ///< In the order of their opening tags.
};

/// What is not one of the typesetter's tags stays in the text. A tag left open runs to the end.
MarkedText ReadMarkup(std::string_view source);

}  // namespace desktop
