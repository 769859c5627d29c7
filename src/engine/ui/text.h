#pragma once

#include <optional>

#include "engine/ports/typesetter.h"
#include "engine/ui/graphic.h"

namespace engine {

constexpr std::string_view EnumNames(TextAlignment) { return "Start Centre End"; }

/// Words in its object's rect, typeset at the sharpness of the screen.
class Text : public Graphic {
 public:
  enum class Vertical { Top, Middle, Bottom };
  friend constexpr std::string_view EnumNames(Vertical) { return "Top Middle Bottom"; }

  void Describe(Fields& fields) override;
  void Draw(Painter& painter) override;

  /// How much room the words take at their full size, in its object's units, when its rect is
  /// `width` wide.
  Vec2 PreferredSize(float width);
  /// The id of the link at a screen point; empty where there is none.
  std::string LinkAt(Vec2 pixels);

  std::string text;
  /// A family; empty for the one that suits the language.
  std::string font;
  float fontSize = 40;
  /// Above 0, the letters shrink as far as this until the words fit the rect.
  float minFontSize = 0;
  /// Of the letters that markup does not colour. `color` tints the whole.
  Color ink{0.231f, 0.165f, 0.302f, 1};
  bool bold = false;
  bool markup = false;
  bool wrap = true;
  TextAlignment alignment = TextAlignment::Start;
  Vertical vertical = Vertical::Middle;

 private:
  TextRequest Request(float width);
  /// Typesets for a rect unless that is done already, and gives the top left corner of the words.
  Vec2 Typeset(const Rect& rect);

  std::string boundedFrom_;
  std::string bounded_;  ///< `boundedFrom_` within the bounds of words.
  std::optional<TextRequest> measuredFor_;
  Vec2 measured_{0};
  std::optional<TextRequest> typesetFor_;
  Vec2 typesetRoom_{0};
  TypesetText typeset_;
  std::shared_ptr<Texture> texture_;
};

}  // namespace engine
