#pragma once

#include <vector>

#include "engine/assets/sprite.h"
#include "engine/ui/graphic.h"

namespace engine {

/// A burst or a stream of tinted sprites, in its object's units. A Vec2 of the fields, `area`
/// apart, is a range to draw from. The defaults are a burst of stars.
class Particles : public Graphic {
 public:
  void Describe(Fields& fields) override;
  void Draw(Painter& painter) override;
  void Foresee(Painter& painter) const override;

  /// Adds a burst to what is in the air, and starts the stream over.
  void Play();
  /// Ends the stream. What is in the air flies on.
  void Stop() { streaming_ = false; }
  int InTheAir() const { return static_cast<int>(particles_.size()); }

  /// When empty, the star and the sparkle of the shared sparks.
  std::vector<Asset<Sprite>> sprites;
  std::vector<Color> colors{{1, 0.8f, 0.2f, 1}, kWhite, {1, 0.55f, 0.7f, 1}, {1, 0.6f, 0.2f, 1}};
  bool playOnEnable = false;
  int count = 14;      ///< Of the burst.
  float rate = 0;      ///< Of the stream, a second.
  float duration = 0;  ///< Of the stream, in seconds; 0 is until it is stopped.
  Vec2 area{0};        ///< The size of the box they start in.
  float direction = 90;
  float spread = 360;
  Vec2 speed{420, 980};
  float gravity = 700;
  float drag = 2.5f;
  Vec2 size{40, 84};
  float spin = 240;  ///< Degrees a second at most, either way.
  Vec2 life{0.6f, 1};
  float fade = 0.4f;  ///< The share of a life that is spent fading out.

 protected:
  void OnEnable() override;
  void OnAnimate(float seconds) override;
  void OnDisable() override;

 private:
  struct Particle {
    const Sprite* sprite;
    Color color;
    Vec2 position;
    Vec2 velocity;
    float degrees;
    float spin;
    float scale;
    float life;
    float age = 0;
  };

  /// `across` is its place in the spread, from 0 to 1.
  void Emit(float across);

  std::vector<Particle> particles_;
  bool streaming_ = false;
  float streamed_ = 0;  ///< Seconds.
  float owed_ = 0;      ///< The part of a particle that the stream has saved up.
};

}  // namespace engine
