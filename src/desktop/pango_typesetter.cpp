/*
 * Lays out a text with Pango and reports its box, its link areas and, when asked to draw, its
 * pixels painted by Cairo. `Measure` and `Draw` share `Typeset`, so they lay out the same request
 * in the same way. `Typeset` repairs the text, splits markup into plain text and spans, lets
 * `Arrange` set up the layout and then reads the results from it. Span positions are byte offsets
 * into the plain text, which must therefore reach Pango unchanged. The font context is made at the
 * first request and kept in `fonts_` for later ones.
 */
#include "desktop/pango_typesetter.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <set>

#include "desktop/markup.h"

namespace desktop {
namespace {

using engine::TextRequest;
using engine::TypesetText;
using Span = MarkedText::Span;

// Caps the width before the pixel limit is divided by it: even the widest bitmap keeps 4194304 /
// 16384 = 256 rows, so the height never falls to zero.
constexpr int kLargestBitmapSide = 16384;
/// 16 MB: a few times the largest text that a screen shows. What lies beyond is not drawn.
constexpr int kMostBitmapPixels = 1 << 22;

// The freeing function is part of the type, so an owner is created from the bare pointer alone. A
// null pointer is not freed.
template <typename T, auto Free>
using Owned = std::unique_ptr<T, std::integral_constant<decltype(Free), Free>>;

// Pango counts 1024 units to a pixel, so 1536 gives 1.5.
float Pixels(int units) { return static_cast<float>(pango_units_to_double(units)); }

using Font = Owned<PangoFontDescription, pango_font_description_free>;

/// Each letter is taken from the first family that has it.
std::string FamiliesFor(const TextRequest& request, bool bold) {
  // Quicksand has no Greek or Cyrillic but for a stray letter, so there it must not be asked.
  static const std::set<std::string> kGreekOrCyrillic = {"bg", "el", "ru", "sr", "uk"};
  // A font that the request names goes first whatever the language is.
  std::string families = request.font.empty() ? "" : request.font + ",";
  // Only the part before the hyphen counts, so `el-GR` is looked up as `el`. Without a hyphen
  // `find` gives `npos`, and `substr` keeps the whole code.
  if (!kGreekOrCyrillic.contains(request.language.substr(0, request.language.find('-')))) {
    // Its regular weight is too thin beside the drawings, and the medium one is a family apart.
    families += bold ? "Quicksand," : "Quicksand Medium,";
  }
  return families +
         "Noto Sans,Noto Sans Arabic,Noto Sans Hebrew,Noto Sans Devanagari,Noto Sans Malayalam,"
         "Noto Sans Thai,WenQuanYi Micro Hei";
}

Font FontFor(const TextRequest& request, bool bold) {
  Font font(pango_font_description_new());
  pango_font_description_set_family(font.get(), FamiliesFor(request, bold).c_str());
  pango_font_description_set_weight(font.get(), bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  // An absolute size is in pixels, not points, so the screen's resolution does not change it.
  pango_font_description_set_absolute_size(font.get(), std::max(request.size, 1.f) * PANGO_SCALE);
  return font;
}

PangoAttribute* AttributeOf(const Span& span, const TextRequest& request) {
  switch (span.kind) {
    case Span::Kind::Bold:
      // Replaces the whole font and not just its weight, because the bold text also asks for
      // another Quicksand family. The attribute keeps its own copy, so the temporary font may go.
      return pango_attr_font_desc_new(FontFor(request, true).get());
    case Span::Kind::Underline:
      return pango_attr_underline_new(PANGO_UNDERLINE_SINGLE);
    case Span::Kind::Colour: {
      // Starts as black, which remains when the value cannot be parsed. Both Pango calls use
      // 16-bit channels, so nothing is converted.
      PangoColor colour{};
      pango_color_parse(&colour, span.value.c_str());
      return pango_attr_foreground_new(colour.red, colour.green, colour.blue);
    }
    case Span::Kind::Link:
      break;
  }
  // A link changes nothing in how the text looks; `AddLinkAreas` deals with it after the layout is
  // done.
  return nullptr;
}

void Arrange(PangoLayout* layout, const TextRequest& request, const MarkedText& marked) {
  pango_layout_set_font_description(layout, FontFor(request, request.bold).get());

  const Owned<PangoAttrList, pango_attr_list_unref> attributes(pango_attr_list_new());
  const char* language = request.language.empty() ? "en" : request.language.c_str();
  pango_attr_list_insert(attributes.get(),
                         pango_attr_language_new(pango_language_from_string(language)));
  if (request.language == "ar") {
    // The font leaves room for stacked marks, which would make every label twice as high.
    pango_attr_list_insert(attributes.get(), pango_attr_line_height_new_absolute(
                                                 pango_units_from_double(1.5 * request.size)));
  }
  for (const Span& span : marked.spans) {
    if (PangoAttribute* attribute = AttributeOf(span, request)) {
      attribute->start_index = span.begin;
      attribute->end_index = span.end;
      // The list takes ownership of the attribute, so it must not be freed here.
      pango_attr_list_insert(attributes.get(), attribute);
    }
  }
  pango_layout_set_attributes(layout, attributes.get());
  pango_layout_set_text(layout, marked.text.data(), static_cast<int>(marked.text.size()));

  // Pango swaps left and right by itself in a paragraph that runs from the right.
  using enum engine::TextAlignment;
  pango_layout_set_alignment(layout, request.alignment == Start    ? PANGO_ALIGN_LEFT
                                     : request.alignment == Centre ? PANGO_ALIGN_CENTER
                                                                   : PANGO_ALIGN_RIGHT);
  // A word is broken inside only when it does not fit on a line by itself, which `SplitsAWord`
  // later looks for.
  pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
  // Without a width Pango does not wrap, and lines end only where the text has a line break.
  if (request.width > 0) pango_layout_set_width(layout, pango_units_from_double(request.width));
  if (request.width > 0 && (request.cut || request.mostLines > 0)) {
    pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
    // A negative height counts lines.
    const bool toHeight = request.cut && request.height > 0;
    // A height to cut to comes before `mostLines`. Otherwise `mostLines` of 3 gives -3, three
    // lines per paragraph, and `cut` alone gives -1, one line per paragraph.
    pango_layout_set_height(layout, toHeight ? pango_units_from_double(request.height)
                                    : request.mostLines > 0 ? -request.mostLines
                                                            : -1);
  }
}

bool SplitsAWord(PangoLayout* layout) {
  const char* text = pango_layout_get_text(layout);
  int count = 0;
  const PangoLogAttr* letters = pango_layout_get_log_attrs_readonly(layout, &count);
  // Starts at the second line, as the first one cannot begin inside a word.
  for (int line = 1; line < pango_layout_get_line_count(layout); ++line) {
    const int start = pango_layout_get_line_readonly(layout, line)->start_index;
    // Lines start at byte offsets, but `letters` has one entry per character. In `né x` the `x` is
    // byte 4 and character 3, so using the byte offset would read the wrong entry.
    if (!letters[g_utf8_pointer_to_offset(text, text + start)].is_line_break) return true;
  }
  return false;
}

// Adds one area for each line that the link touches. A link over bytes 5 to 20, with lines at 0 to
// 12 and 13 to 25, gives the parts 5 to 12 and 13 to 20.
void AddLinkAreas(PangoLayout* layout, const Span& link, TypesetText& result) {
  const Owned<PangoLayoutIter, pango_layout_iter_free> lines(pango_layout_get_iter(layout));
  do {
    PangoLayoutLine* line = pango_layout_iter_get_line_readonly(lines.get());
    const int begin = std::max(link.begin, line->start_index);
    const int end = std::min(link.end, line->start_index + line->length);
    // In a `do` loop `continue` goes on to the condition, so the next line is still reached.
    if (begin >= end) continue;
    PangoRectangle extents;
    pango_layout_iter_get_line_extents(lines.get(), nullptr, &extents);
    int left = 0, right = 0;
    pango_layout_line_index_to_x(line, begin, false, &left);
    const char* text = pango_layout_get_text(layout);
    // `end` lies just past the link, so the right edge is the trailing edge of the character
    // before it, which may be several bytes long.
    pango_layout_line_index_to_x(line, static_cast<int>(g_utf8_prev_char(text + end) - text), true,
                                 &right);
    // In text that runs from the right, the trailing edge lies to the left.
    if (right < left) std::swap(left, right);
    // The edges count from the start of the line, and `extents.x` adds the shift that alignment
    // gave it.
    result.links.push_back({link.value,
                            {{Pixels(extents.x + left), Pixels(extents.y)},
                             {Pixels(extents.x + right), Pixels(extents.y + extents.height)}}});
  } while (pango_layout_iter_next_line(lines.get()));
}

// Expects `ink` in whole pixels, not Pango units, with both sides above zero.
engine::Bitmap Paint(PangoLayout* layout, const PangoRectangle& ink, engine::Color colour) {
  const Owned<cairo_surface_t, cairo_surface_destroy> surface(
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, ink.width, ink.height));
  const Owned<cairo_t, cairo_destroy> cairo(cairo_create(surface.get()));
  cairo_set_source_rgb(cairo.get(), colour.r, colour.g, colour.b);
  // Moves the corner of the ink to the corner of the bitmap: with `ink.x` at -3 the layout starts
  // at 3.
  cairo_move_to(cairo.get(), -ink.x, -ink.y);
  pango_cairo_show_layout(cairo.get(), layout);
  // Cairo may hold drawing back, so it has to be flushed before the memory is read.
  cairo_surface_flush(surface.get());
  const auto* words = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(surface.get()));
  if (!words) return {};

  engine::Bitmap bitmap{ink.width, ink.height};
  bitmap.pixels.resize(std::size_t{4} * ink.width * ink.height);
  // Applied here, so that it also reaches the letters that markup has coloured.
  const auto opacity = static_cast<std::uint32_t>(std::clamp(colour.a, 0.f, 1.f) * 256);
  for (auto byte = bitmap.pixels.begin(); byte != bitmap.pixels.end(); ++words) {
    // Each word holds alpha, red, green and blue from the top byte down, and the shifts write red,
    // green, blue, alpha. Cairo has already multiplied the colours by alpha, so scaling all four
    // alike keeps them consistent. Rows of this format have no padding, so `words` can run
    // straight through.
    for (const int shift : {16, 8, 0, 24}) *byte++ = (*words >> shift & 0xFF) * opacity >> 8;
  }
  return bitmap;
}

}  // namespace

struct PangoTypesetter::Fonts {
  Fonts() {
    // Without hinting a text keeps its proportions, and so its line breaks, at every size.
    const Owned<cairo_font_options_t, cairo_font_options_destroy> options(
        cairo_font_options_create());
    cairo_font_options_set_antialias(options.get(), CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options.get(), CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options.get(), CAIRO_HINT_METRICS_OFF);
    pango_cairo_context_set_font_options(context.get(), options.get());
    // Rounded positions would snap letters to whole pixels and change a line's proportions with
    // its size.
    pango_context_set_round_glyph_positions(context.get(), false);
  }

  Owned<PangoContext, g_object_unref> context{
      pango_font_map_create_context(pango_cairo_font_map_get_default())};
};

PangoTypesetter::PangoTypesetter() = default;
PangoTypesetter::~PangoTypesetter() = default;

TypesetText PangoTypesetter::Measure(const TextRequest& request) { return Typeset(request, false); }
TypesetText PangoTypesetter::Draw(const TextRequest& request) { return Typeset(request, true); }

TypesetText PangoTypesetter::Typeset(const TextRequest& request, bool draw) {
  if (!fonts_) fonts_ = std::make_unique<Fonts>();
  // Pango needs valid UTF-8, so bad bytes are replaced before markup offsets are taken from the
  // text.
  const Owned<char, g_free> text(g_utf8_make_valid(request.text.data(), std::ssize(request.text)));
  const MarkedText marked = request.markup ? ReadMarkup(text.get()) : MarkedText{text.get()};
  const Owned<PangoLayout, g_object_unref> layout(pango_layout_new(fonts_->context.get()));
  Arrange(layout.get(), request, marked);

  PangoRectangle ink, box;
  pango_layout_get_extents(layout.get(), &ink, &box);
  TypesetText result;
  result.boxSize = {request.width > 0 ? request.width : Pixels(box.width), Pixels(box.height)};
  result.missingGlyphs = pango_layout_get_unknown_glyphs_count(layout.get());
  result.splitsAWord = SplitsAWord(layout.get());
  for (const Span& span : marked.spans) {
    if (span.kind == Span::Kind::Link) AddLinkAreas(layout.get(), span, result);
  }
  // A text of spaces alone has a box but no ink, so it returns without a bitmap.
  if (ink.width <= 0 || ink.height <= 0) return result;

  // A clear pixel all round keeps the edge smooth when the bitmap is scaled or turned.
  pango_extents_to_pixels(&ink, nullptr);
  ink = {ink.x - 1, ink.y - 1, std::min(ink.width + 2, kLargestBitmapSide),
         std::min(ink.height + 2, kLargestBitmapSide)};
  ink.height = std::min(ink.height, kMostBitmapPixels / ink.width);
  // Counts from the layout's top left corner and is often negative. `Measure` gives it too.
  result.bitmapOffset = {ink.x, ink.y};
  if (draw) result.bitmap = Paint(layout.get(), ink, request.color);
  return result;
}

}  // namespace desktop
