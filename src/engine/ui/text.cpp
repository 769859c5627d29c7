#include "engine/ui/text.h"

#include <cmath>

#include "engine/app.h"
#include "engine/base/frame.h"
#include "engine/services/localisation.h"
#include "engine/services/services.h"
#include "engine/ui/canvas.h"
#include "engine/ui/painter.h"
#include "engine/ui/words.h"

namespace engine {

LUMO_COMPONENT(Text);

namespace {

/// Of the outermost canvas, so that a text which is being scaled is not typeset again and again.
float PixelsPerUnit(const Object& object) {
  const Object* top = &object;
  for (const Object* each = &object; each; each = each->Parent()) {
    if (each->Find<Canvas>()) top = each;
  }
  return ScreenPixels().y / (top == &object ? kCanvasHeight : top->Size().y);
}

}  // namespace

void Text::Describe(Fields& fields) {
  Graphic::Describe(fields);
  // A letter larger than half the canvas is no text but a picture of one.
  constexpr Range kLetters{0, 500};
  fields("text", text, [](const std::string& words) { return WordsFault(words); });
  fields("font", font, [](const std::string& family) {
    return family.size() <= 64 ? "" : "a font is the name of one family, of at most 64 bytes";
  });
  fields("fontSize", fontSize, kLetters)("minFontSize", minFontSize, kLetters)("ink", ink);
  fields("bold", bold)("markup", markup)("wrap", wrap)("alignment", alignment)("vertical",
                                                                               vertical);
}

TextRequest Text::Request(float width) {
  // Whatever code sets, the typesetter gets no more than a frame can lay out.
  if (text != boundedFrom_) {
    boundedFrom_ = text;
    bounded_ = BoundedWords(text);
  }
  const float sharpness = PixelsPerUnit(object());
  return {.text = bounded_,
          .markup = markup,
          .font = font,
          .language = TheLocalisation().CurrentLanguageCode(),
          .size = fontSize * sharpness,
          .width = wrap ? std::max(std::round(width * sharpness), 1.0f) : 0,
          .mostLines = wrap ? WordsBounds::kMostLines : 0,
          .bold = bold,
          .alignment = alignment,
          .color = ink};
}

Vec2 Text::PreferredSize(float width) {
  if (const TextRequest request = Request(width); request != measuredFor_) {
    measuredFor_ = request;
    measured_ = TheDevice().typesetter.Measure(request).boxSize;
  }
  return measured_ / PixelsPerUnit(object());
}

Vec2 Text::Typeset(const Rect& rect) {
  const float sharpness = PixelsPerUnit(object());
  const Vec2 room = glm::round(rect.Size() * sharpness);
  TextRequest request = Request(rect.Size().x);
  if (request != typesetFor_ || (minFontSize > 0 && room != typesetRoom_)) {
    typesetFor_ = request;
    typesetRoom_ = room;
    Typesetter& typesetter = TheDevice().typesetter;
    bool fits = true;
    const auto fitsAt = [&](float size) {
      TextRequest trial = request;
      trial.size = size;
      const TypesetText typeset = typesetter.Measure(trial);
      fits = typeset.boxSize.x <= room.x + 1 && typeset.boxSize.y <= room.y + 1;
      return fits && !typeset.splitsAWord;
    };
    const float least = minFontSize * sharpness;
    if (minFontSize > 0 && !fitsAt(request.size) && request.size > least) {
      // Words that do not fit at the least size fit at none above it, and go there at once.
      if (!fitsAt(least)) {
        request.size = least;
      } else {
        do {
          request.size = std::max(request.size * 0.93f, least);
        } while (request.size > least && !fitsAt(request.size));
        if (request.size <= least) fits = true;
      }
    }
    if (!fits && room.x > 0) {
      // Words that are too many for their room even at their smallest are cut there, with an
      // ellipsis, rather than spill over what lies beside them.
      request.cut = true;
      request.width = room.x;
      request.height = wrap ? std::max(room.y, request.size) : 0;
    }
    typeset_ = typesetter.Draw(request);
    texture_ =
        typeset_.bitmap.pixels.empty() ? nullptr : TheDevice().screen.MakeTexture(typeset_.bitmap);
    typeset_.bitmap = {};
  }
  const Vec2 spare = rect.Size() - typeset_.boxSize / sharpness;
  return {rect.min.x + spare.x * static_cast<float>(alignment) / 2,
          rect.max.y - spare.y * static_cast<float>(vertical) / 2};
}

void Text::Draw(Painter& painter) {
  if (text.empty() || !painter.Shows(painter.Area())) return;
  const float sharpness = PixelsPerUnit(object());
  Vec2 corner = Typeset(painter.Area());
  if (!texture_ || !painter.ToPixels().Invertible()) return;
  corner += typeset_.bitmapOffset * Vec2(1, -1) / sharpness;
  // On a whole pixel the letters stay crisp.
  corner = painter.ToPixels().Inverse() * glm::round(painter.ToPixels() * corner);
  const Vec2 size = texture_->Size() / sharpness;
  painter.Draw(texture_, {{corner.x, corner.y - size.y}, {corner.x + size.x, corner.y}});
}

std::string Text::LinkAt(Vec2 pixels) {
  const Affine toWorld = object().WorldMatrix();
  if (!toWorld.Invertible()) return "";
  const Vec2 local = toWorld.Inverse() * ScreenToWorld(pixels);
  const Vec2 inBox =
      (local - Typeset(object().LocalRect())) * Vec2(1, -1) * PixelsPerUnit(object());
  for (const TypesetText::Link& link : typeset_.links) {
    if (link.area.Contains(inBox)) return link.id;
  }
  return "";
}

}  // namespace engine
