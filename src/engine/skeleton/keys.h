#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/data.h"
#include "engine/base/math.h"

namespace engine {

enum class Property { Move, Rotate, Scale, Alpha, Color, Show };

/// One property over time. Values have up to three numbers; the others are zero.
struct Keys {
  using Easing = float (*)(float);
  struct Key {
    float time = 0;
    Vec3 value{0};
    /// Of the way to this key. Without one, motion flows through the keys and never overshoots.
    Easing easing = nullptr;
  };

  Vec3 At(float time) const;
  float End() const { return keys.back().time; }
  /// Lays the keys end to end up to that time, if they were marked to repeat.
  void RepeatUntil(float time);

  /// In order of time, the first at 0.
  std::vector<Key> keys;
  bool repeats = false;
  /// No key was written for time 0, so the first is the property at rest.
  bool openStart = false;
};

/// A line of an animation or a clip: `target.property: [seconds: value ease, ...]`.
struct KeyLine {
  /// What a `Show` key holds before the first one that is written.
  static constexpr int kRest = -2;

  /// None for a name without a dot, which is a setting.
  static std::optional<KeyLine> Of(const Data::Entry& entry);

  /// `shown` gives the number that stands for a word of a `Show` line.
  Keys Read(const std::function<int(const Data& word)>& shown = {}) const;

  std::string target;
  Property property;
  const Data& data;
};

/// An item of the form `seconds: text`.
struct Timed {
  explicit Timed(const Data& item);
  const Data& text;
  float time;
};

}  // namespace engine
