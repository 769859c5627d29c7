/*
 * Shapes progress for tweens and draws smooth lines through keys. The easings are built from a few
 * curves that start slowly, which Out and InOut mirror into the other forms. Curve::Evaluate finds
 * the pair of keys around a time and blends them with a cubic whose slopes come from the
 * neighbouring keys.
 */
#include "engine/tween/ease.h"

#include <cmath>
#include <numbers>

namespace engine {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

float Sine(float t) { return 1 - std::cos(t * kPi / 2); }
float Quad(float t) { return t * t; }
float Cubic(float t) { return t * t * t; }
/// Dips a tenth below its start.
float Back(float t) { return t * t * (2.70158f * t - 1.70158f); }

// Runs the curve backwards from its end: Quad at 0.5 gives 0.25, and Out of it 0.75.
float Out(float (*in)(float), float t) { return 1 - in(1 - t); }
float InOut(float (*in)(float), float t) {
  return t < 0.5f ? in(2 * t) / 2 : 1 - in(2 - 2 * t) / 2;
}

/// A fall and three bounces, each half as long as the one before.
float Bounce(float t) {
  // The fall takes 1 unit and the bounces 1, 0.5 and 0.25, which makes 2.75.
  const float x = t * 2.75f;
  // Reaches 1 at both ends of the bounce and is lowest in its middle: 0.75 for a half of 0.5.
  const auto arc = [x](float middle, float half) { return 1 - half * half + Quad(x - middle); };
  if (x < 1) return Quad(x);
  if (x < 2) return arc(1.5f, 0.5f);
  return x < 2.5f ? arc(2.25f, 0.25f) : arc(2.625f, 0.125f);
}

}  // namespace

float Eased(Ease ease, float t) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  // clang-format off
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return Sine(t);
    case Ease::OutSine: return Out(Sine, t);
    case Ease::InOutSine: return InOut(Sine, t);
    case Ease::InQuad: return Quad(t);
    case Ease::OutQuad: return Out(Quad, t);
    case Ease::OutCubic: return Out(Cubic, t);
    case Ease::InOutCubic: return InOut(Cubic, t);
    case Ease::InBack: return Back(t);
    case Ease::OutBack: return Out(Back, t);
    case Ease::OutBounce: return Bounce(t);
    case Ease::OutElastic: return 1 - std::exp2(-10 * t) * std::cos(t * 6.5f * kPi);
  }
  // clang-format on
  return t;
}

float Curve::Evaluate(float time) const {
  if (keys.empty()) return 0;
  if (time <= keys.front().x) return keys.front().y;
  if (time >= keys.back().x) return keys.back().y;
  // Keys must be sorted by time. The check against the last key stops this search in range, and
  // passing keys of equal time keeps the span above 0.
  std::size_t i = 0;
  while (keys[i + 1].x <= time) ++i;

  // The harmonic mean of the neighbouring slopes keeps the line between its keys.
  const auto slopeAt = [this](std::size_t key) {
    if (key == 0 || key + 1 == keys.size()) return 0.0f;
    const Vec2 before = keys[key] - keys[key - 1];
    const Vec2 after = keys[key + 1] - keys[key];
    // A peak, a valley or a flat stretch gets a level slope, which also keeps zero out of the
    // divisions below.
    if (before.y * after.y <= 0) return 0.0f;
    // Slopes of 1 and 3 give 1.5, nearer to the gentler one.
    return 2 / (before.x / before.y + after.x / after.y);
  };
  const float span = keys[i + 1].x - keys[i].x;
  const float t = (time - keys[i].x) / span;
  return glm::mix(keys[i].y, keys[i + 1].y, t * t * (3 - 2 * t)) +
         span * t * (1 - t) * ((1 - t) * slopeAt(i) - t * slopeAt(i + 1));
}

}  // namespace engine
