/*
 * Reads the source once from left to right, copying plain characters to the text and turning tags
 * into spans over it. `Obey` judges what stands in brackets; whatever it turns down is copied like
 * any other text.
 */
#include "desktop/markup.h"

#include <algorithm>
#include <optional>

namespace desktop {
namespace {

using Kind = MarkedText::Span::Kind;

constexpr int kStillOpen = -1;

std::optional<Kind> KindNamed(std::string_view name) {
  if (name == "color") return Kind::Colour;
  if (name == "b") return Kind::Bold;
  if (name == "u") return Kind::Underline;
  if (name == "link") return Kind::Link;
  return std::nullopt;
}

bool Suits(Kind kind, std::string_view value) {
  // A link needs a value, while bold and underline must have none.
  if (kind != Kind::Colour) return value.empty() != (kind == Kind::Link);
  return value.size() == 7 && value[0] == '#' &&
         value.find_first_not_of("0123456789abcdefABCDEF", 1) == value.npos;
}

/// `tag` is what stands between the angle brackets. False when it is no tag.
bool Obey(std::string_view tag, MarkedText& marked) {
  const int here = static_cast<int>(marked.text.size());
  if (tag.starts_with('/')) {
    const auto kind = KindNamed(tag.substr(1));
    // Searched from the back, so a closing tag ends the latest open span of its kind. Kinds may
    // overlap: "<b>x<u>y</b>z</u>" gives bold 0 to 2 and underline 1 to 3. An unknown name matches
    // no span.
    const auto open = std::find_if(marked.spans.rbegin(), marked.spans.rend(), [&](auto& span) {
      return span.kind == kind && span.end == kStillOpen;
    });
    if (open == marked.spans.rend()) return false;
    open->end = here;
    return true;
  }

  const auto equals = tag.find('=');
  std::string_view value = equals == tag.npos ? "" : tag.substr(equals + 1);
  if (value.size() >= 2 && value.starts_with('"') && value.ends_with('"')) {
    value = value.substr(1, value.size() - 2);
  }
  const auto kind = KindNamed(tag.substr(0, equals));
  if (!kind || !Suits(*kind, value)) return false;
  marked.spans.push_back({*kind, std::string(value), here, kStillOpen});
  return true;
}

}  // namespace

MarkedText ReadMarkup(std::string_view source) {
  MarkedText marked;
  for (std::size_t at = 0; at < source.size(); ++at) {
    // Stopping at a second "<" keeps the first as text, so "<<b>" still opens bold.
    const auto close = source[at] == '<' ? source.find_first_of("<>", at + 1) : source.npos;
    if (close != source.npos && source[close] == '>' &&
        Obey(source.substr(at + 1, close - at - 1), marked)) {
      at = close;
    } else {
      marked.text += source[at];
    }
  }
  for (auto& span : marked.spans) {
    if (span.end == kStillOpen) span.end = static_cast<int>(marked.text.size());
  }
  return marked;
}

}  // namespace desktop
