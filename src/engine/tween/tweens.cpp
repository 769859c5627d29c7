/*
 * Makes the ready tweens for objects and graphics. Each passes on a function that reads the start
 * value at the first update and returns another that sets the value for a progress. Plain fields
 * go through TweenValue, while positions and rotations behind accessors have their own functions.
 * They hold bare references into the target, which is sound only because a tween calls nothing
 * once its target is gone.
 */
#include "engine/tween/tweens.h"

#include <algorithm>

#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"

namespace engine {
namespace {

Tween TweenPosition(Object& object, Vec3 (Object::*get)() const, void (Object::*set)(Vec3),
                    Vec3 end, float seconds) {
  return {object, seconds, [&object, get, set, end]() -> Tween::Apply {
            return [&object, set, start = (object.*get)(), end](float t) {
              (object.*set)(glm::mix(start, end, t));
            };
          }};
}

/// A line of short straight pieces, walked by distance.
class Path {
 public:
  // Needs at least two points, which TweenLocalPath ensures by putting the object's position
  // before a list that is not empty.
  Path(std::vector<Vec3> points, int resolution) {
    // Mirrored neighbours give the two ends their direction.
    points.insert(points.begin(), 2.0f * points[0] - points[1]);
    // Points at 0, 1 and 3 on an axis become -1, 0, 1, 3 and 5.
    points.push_back(2.0f * points.back() - points[points.size() - 2]);
    Add(points[1]);
    // Each round draws the piece from b to c. The mirrored points serve only as a and d, so the
    // path does not pass through them.
    for (std::size_t i = 1; i + 2 < points.size(); ++i) {
      const Vec3 a = points[i - 1], b = points[i], c = points[i + 1], d = points[i + 2];
      // A resolution of 4 samples at 0.25, 0.5 and 0.75, and c itself follows exactly. A
      // resolution of 1 gives straight lines between the points.
      for (int sample = 1; sample < resolution; ++sample) {
        const float t = static_cast<float>(sample) / static_cast<float>(resolution);
        Add(b +
            0.5f * t *
                (c - a + t * (2.0f * a - 5.0f * b + 4.0f * c - d + t * (3.0f * (b - c) + d - a))));
      }
      Add(c);
    }
  }

  // Finds the first sample beyond the wanted distance and blends from the one before. With
  // distances 0, 1 and 3, a share of 0.5 is 1.5 along, a quarter of the way from the second sample
  // to the third. An easing that leaves the range from 0 to 1 rests at the path's ends.
  Vec3 At(float share) const {
    if (share <= 0) return samples_.front();
    const float distance = share * distances_.back();
    // Strictly greater, so repeated samples cannot make the divisor below 0. A path of no length
    // finds nothing here and gives its last sample.
    const auto next = std::ranges::upper_bound(distances_, distance);
    if (next == distances_.end()) return samples_.back();
    const auto i = next - distances_.begin();
    return glm::mix(samples_[i - 1], samples_[i], (distance - next[-1]) / (next[0] - next[-1]));
  }

 private:
  // Keeps both lists the same length, each distance being that from the start to its sample. The
  // distance goes first, as it is measured from the last sample so far.
  void Add(Vec3 sample) {
    distances_.push_back(
        samples_.empty() ? 0 : distances_.back() + glm::distance(samples_.back(), sample));
    samples_.push_back(sample);
  }

  std::vector<Vec3> samples_;
  std::vector<float> distances_;
};

}  // namespace

Tween TweenAnchoredPosition(Object& object, Vec3 end, float seconds) {
  return TweenValue(object, object.anchoredPosition, end, seconds);
}

Tween TweenAnchoredPosition(Object& object, Vec2 end, float seconds) {
  // z is read anew at every update, so another tween may move it meanwhile.
  return {object, seconds, [&position = object.anchoredPosition, end]() -> Tween::Apply {
            return [&position, start = Vec2(position), end](float t) {
              position = {glm::mix(start, end, t), position.z};
            };
          }};
}

Tween TweenAnchoredX(Object& object, float end, float seconds) {
  return TweenValue(object, object.anchoredPosition.x, end, seconds);
}

Tween TweenAnchoredY(Object& object, float end, float seconds) {
  return TweenValue(object, object.anchoredPosition.y, end, seconds);
}

Tween TweenLocalPosition(Object& object, Vec3 end, float seconds) {
  return TweenPosition(object, &Object::LocalPosition, &Object::SetLocalPosition, end, seconds);
}

Tween TweenWorldPosition(Object& object, Vec3 end, float seconds) {
  return TweenPosition(object, &Object::WorldPosition, &Object::SetWorldPosition, end, seconds);
}

Tween TweenWorldPositionBy(Object& object, Vec3 offset, float seconds) {
  return {
      object, seconds, [&object, offset]() -> Tween::Apply {
        return [&object, offset, moved = 0.0f](float t) mutable {
          // Adds only the progress since the last call: with an offset of 10, going from 0.3 to
          // 0.5 adds 2. `moved` lives on between loops, so a new loop first takes the object back
          // by what the last one added.
          object.SetWorldPosition(object.WorldPosition() + offset * (t - std::exchange(moved, t)));
        };
      }};
}

Tween TweenLocalPath(Object& object, std::vector<Vec3> points, int resolution, float seconds) {
  // Throws at the call and not later, in the middle of an update.
  if (points.empty()) throw std::invalid_argument("a path needs a point");
  return {object, seconds, [&object, points, resolution]() mutable -> Tween::Apply {
            // The path starts where the object stands at the first update, not where it stood when
            // the tween was made.
            points.insert(points.begin(), object.LocalPosition());
            return [&object, path = Path(points, resolution)](float t) {
              object.SetLocalPosition(path.At(t));
            };
          }};
}

Tween TweenRotation(Object& object, float end, float seconds) {
  return {object, seconds, [&object, end]() -> Tween::Apply {
            // Counts back from the end, so the last update sets exactly `end`. A turn of 20 to an
            // end of 10 starts at -10, the same direction as 350.
            return [&object, end, turn = ShortestTurn(object.rotation, end)](float t) {
              object.rotation = end - turn * (1 - t);
            };
          }};
}

Tween TweenWorldRotation(Object& object, float end, float seconds) {
  return {object, seconds, [&object, end]() -> Tween::Apply {
            return [&object, end, turn = ShortestTurn(object.WorldRotation(), end)](float t) {
              object.SetWorldRotation(end - turn * (1 - t));
            };
          }};
}

Tween TweenScale(Object& object, Vec3 end, float seconds) {
  return TweenValue(object, object.scale, end, seconds);
}

Tween TweenScale(Object& object, float end, float seconds) {
  // Sets all three axes, z included.
  return TweenScale(object, Vec3(end), seconds);
}

Tween TweenSize(Object& object, Vec2 end, float seconds) {
  return TweenValue(object, object.sizeDelta, end, seconds);
}

Tween TweenColor(Graphic& graphic, Color end, float seconds) {
  // The target is the graphic and not its object, so KillTweens finds this tween only when given
  // the graphic.
  return TweenValue(graphic, graphic.color, end, seconds);
}

Tween TweenAlpha(Graphic& graphic, float end, float seconds) {
  // Touches alpha alone and leaves the other channels to other tweens.
  return TweenValue(graphic, graphic.color.a, end, seconds);
}

Tween TweenAlpha(CanvasGroup& group, float end, float seconds) {
  return TweenValue(group, group.alpha, end, seconds);
}

}  // namespace engine
