/*
 * Keeps a list of flying sprites that Play fills at once and OnAnimate tops up while the stream
 * runs. OnAnimate then moves and ages them and removes the spent ones, so after a step Draw finds
 * some life left in those that remain. Draw turns that share of life into size and opacity.
 * OnDisable empties the list, so a later enable does not bring old particles back.
 */
#include "engine/skeleton/particles.h"

#include <cmath>

#include "engine/base/frame.h"
#include "engine/tween/ease.h"
#include "engine/ui/painter.h"

namespace engine {

LUMO_COMPONENT(Particles);

namespace {

constexpr float kPopInSeconds = 0.15f;
constexpr int kMostInTheAir = 1000;

float Within(Vec2 range) { return RandomFloat(range.x, range.y); }
float Around(float width) { return RandomFloat(-width / 2, width / 2); }

}  // namespace

void Particles::Describe(Fields& fields) {
  Graphic::Describe(fields);
  fields("sprites", sprites)("colors", colors)("playOnEnable", playOnEnable);
  // What a screen can show, for as long as a scene lasts.
  fields("count", count, Range{0, kMostInTheAir})("rate", rate, Range{0, kMostInTheAir});
  fields("duration", duration, Range{0, 600})("area", area);
  fields("direction", direction)("spread", spread)("speed", speed)("gravity", gravity)("drag",
                                                                                       drag);
  fields("size", size)("spin", spin)("life", life, Range{0, 600})("fade", fade, Range{0, 1});
  fields.Operation("Play", this, &Particles::Play).Operation("Stop", this, &Particles::Stop);
}

void Particles::Play() {
  if (sprites.empty()) {
    sprites = {Load<Sprite>("shared/sparks/star"), Load<Sprite>("shared/sparks/sparkle")};
  }
  // Each has a sector of its own, or a burst comes out lopsided.
  for (int i = 0; i < count; ++i) Emit((i + RandomFloat(0, 1)) / count);
  streaming_ = rate > 0;
  streamed_ = 0;
}

void Particles::Emit(float across) {
  // At the limit a new particle is dropped; it does not replace an old one.
  if (particles_.size() >= kMostInTheAir) return;
  const Sprite& sprite = *RandomItem(sprites);
  // With the defaults of 90 and 360, 0.25 across gives 90 - 0.25 * 360 = 0 degrees, and 0.5 gives
  // 90, straight up.
  const float heading = glm::radians(direction + (across - 0.5f) * spread);
  particles_.push_back({.sprite = &sprite,
                        .color = colors.empty() ? kWhite : RandomItem(colors),
                        .position = {Around(area.x), Around(area.y)},
                        .velocity = Vec2(std::cos(heading), std::sin(heading)) * Within(speed),
                        .degrees = Around(std::min(spin, 360.0f)),
                        .spin = Around(2 * spin),
                        .scale = Within(size) / std::max(sprite.Size().x, sprite.Size().y),
                        .life = Within(life)});
}

void Particles::OnEnable() {
  if (playOnEnable) Play();
}

void Particles::OnDisable() {
  Stop();
  particles_.clear();
}

void Particles::OnAnimate(float seconds) {
  if (streaming_) {
    // The remainder carries over: at a rate of 30 and frames of 1/60 second, 0.5 is owed per
    // frame, and one particle leaves on every second frame.
    for (owed_ += rate * seconds; owed_ >= 1; --owed_) Emit(RandomFloat(0, 1));
    streamed_ += seconds;
    streaming_ = duration <= 0 || streamed_ < duration;
  }
  // An exponential slows by the same factor however the time is cut into frames, as the factors of
  // two halves multiply to that of the whole.
  const float kept = std::exp(-drag * seconds);
  for (Particle& particle : particles_) {
    particle.velocity = particle.velocity * kept - Vec2(0, gravity * seconds);
    particle.position += particle.velocity * seconds;
    particle.degrees += particle.spin * seconds;
    particle.age += seconds;
  }
  std::erase_if(particles_, [](const Particle& particle) { return particle.age >= particle.life; });
}

void Particles::Foresee(Painter& painter) const {
  for (const Asset<Sprite>& sprite : sprites) painter.Foresee(*sprite);
}

void Particles::Draw(Painter& painter) {
  for (const Particle& particle : particles_) {
    const float left = 1 - particle.age / particle.life;
    // A fade of 0 skips the division while some life is left. With 0.4, a particle with 0.2 left
    // shows at 0.5 and is drawn at 0.75 of its grown size.
    const float shown = left < fade ? left / fade : 1;
    const float grown = Eased(Ease::OutBack, particle.age / kPopInSeconds) * (1 + shown) / 2;
    painter.Draw(*particle.sprite,
                 Affine::Of(particle.position, particle.degrees, Vec2(particle.scale * grown)),
                 particle.color * Color(1, 1, 1, shown));
  }
}

}  // namespace engine
