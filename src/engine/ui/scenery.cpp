/*
 * Draws the sprites of a sheet in order, each moved by a sine wave or a steady turn that its
 * "motion" attribute asks for. Layers::Read parses those attributes into numbers, and Draw works
 * out each pose afresh from time_, which OnAnimate advances. No pose is stored, so nothing adds up
 * from frame to frame.
 */
#include "engine/ui/scenery.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/assets/data.h"
#include "engine/ui/painter.h"

namespace engine {

LUMO_COMPONENT(Scenery);

struct Scenery::Layers {
  enum class Motion { Sway, Bob, Drift, Pulse, Twinkle, Spin, None };
  struct Layer {
    // Points into the sheet that the same Layers holds, which keeps it alive.
    const Sprite* sprite;
    Motion motion = Motion::None;
    float amount = 0;
    float seconds = 1;
  };

  static Asset<Layers> Read(const std::string& path) {
    auto read = std::make_shared<Layers>(Load<Sheet>(path));
    for (const Sprite& sprite : read->sheet->sprites) {
      if (sprite.hidden) continue;
      Layer& layer = read->layers.emplace_back(&sprite);
      if (sprite.Attribute("motion").empty()) continue;
      try {
        const auto words = Split(sprite.Attribute("motion"), ' ');
        const auto word = [&](int i) { return Data().WithText(std::string(words.at(i))); };
        // The choices stand in the order of Motion, because their index is cast to it: "drift" is
        // 2, as is Drift.
        layer.motion = static_cast<Motion>(word(0).Choice("sway bob drift pulse twinkle spin"));
        layer.amount = word(1).Number();
        // Draw divides by this, so it must stay above 0.
        layer.seconds = std::max(word(2).Number(), 0.01f);
      } catch (const std::exception&) {
        throw ContentError(path + "/" + sprite.name + " has a motion that cannot be read");
      }
    }
    return read;
  }

  Asset<Sheet> sheet;
  std::vector<Layer> layers;
};

void Scenery::Describe(Fields& fields) {
  Graphic::Describe(fields);
  fields("sheet", sheet_);
}

void Scenery::Foresee(Painter& painter) const {
  if (!sheet_) return;
  for (const Layers::Layer& layer : sheet_->layers) painter.Foresee(*layer.sprite);
}

void Scenery::Draw(Painter& painter) {
  if (!sheet_) return;
  const Vec2 ratio = painter.Area().Size() / sheet_->sheet->size;
  // The larger ratio covers both sides, and the 1 keeps a small rect from shrinking the sheet. A
  // rect of 1200 by 900 on a sheet of 1000 by 600 gives 1.2 and 1.5, so 1.5.
  const Affine cover = Affine::Of({0, 0}, 0, Vec2(std::max({ratio.x, ratio.y, 1.0f})));
  double phase = 0;
  for (const Layers::Layer& layer : sheet_->layers) {
    phase += 0.38;  // So that layers with the same motion do not move in step.
    const double rounds = time_ / layer.seconds;
    const float swing =
        layer.amount * static_cast<float>(std::sin((rounds + phase) * 2 * std::numbers::pi));
    Vec2 position = layer.sprite->pivot;
    float angle = 0;
    float scale = 1;
    Color tint = kWhite;
    using enum Layers::Motion;
    if (layer.motion == Sway) angle = swing;
    // Here the amount is the degrees of one round. The remainder is taken as a double, so that the
    // angle stays exact however large time_ grows.
    if (layer.motion == Spin) angle = static_cast<float>(std::fmod(rounds * layer.amount, 360));
    if (layer.motion == Bob) position.y += swing;
    if (layer.motion == Drift) position.x += swing;
    // The sum runs from 0 to twice the amount, so an amount of 10 scales between 1 and 1.1.
    if (layer.motion == Pulse) scale += (layer.amount + swing) / 200;
    if (layer.motion == Twinkle) tint.a -= (layer.amount + swing) / 200;
    painter.Draw(*layer.sprite, cover * Affine::Of(position, angle, Vec2(scale)), tint);
  }
}

}  // namespace engine
