#pragma once

#include <string>
#include <string_view>

namespace engine {

/// What a text may hold, so that laying it out stays within a frame and a few megabytes whatever
/// it holds: a shaper takes a word, a letter with its marks and a change of direction whole, and
/// each costs more than it shows. A page holds a few dozen texts, so each is kept to what a
/// paragraph of the page could need: the game's longest has 426 bytes and one line, in Malayalam.
struct WordsBounds {
  static constexpr std::size_t kMostBytes = 1024;
  /// Marks that stack on one letter: three at most in the game's own languages.
  static constexpr int kMostMarks = 4;
  /// Also of a text that wraps: those beyond are cut.
  static constexpr int kMostLines = 12;
  /// Embeddings, overrides and isolates of a direction, and their ends: none in the game's texts.
  static constexpr int kMostDirections = 8;
};

/// What makes a text go beyond `WordsBounds`, or nothing.
std::string WordsFault(std::string_view words);

/// The text within `WordsBounds`: cut at its end with an ellipsis where it is too long or has
/// too many lines, and with the marks and the changes of direction beyond their bounds left out.
/// A text within them comes back as it is, and bytes that are no UTF-8 are left for the typesetter.
std::string BoundedWords(std::string_view words);

}  // namespace engine
