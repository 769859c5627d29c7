#pragma once

#include <string_view>
#include <vector>

#include "engine/base/math.h"

namespace engine {

enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  OutCubic,
  InOutCubic,
  InBack,
  OutBack,
  OutBounce,
  OutElastic
};
constexpr std::string_view EnumNames(Ease) {
  return "Linear InSine OutSine InOutSine InQuad OutQuad OutCubic InOutCubic "
         "InBack OutBack OutBounce OutElastic";
}

/// Exactly 0 at and before time 0, exactly 1 at and after time 1.
float Eased(Ease ease, float time);

/// A smooth line through keys of [time, value], level beyond both ends. It never overshoots a key.
struct Curve {
  template <class Fields>
  void DescribeValue(Fields& fields) {
    fields.Value(keys);
  }
  bool Empty() const { return keys.empty(); }
  /// 0 for an empty curve.
  float Evaluate(float time) const;

  std::vector<Vec2> keys;
};

}  // namespace engine
