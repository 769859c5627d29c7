#pragma once

#include <array>

#include "engine/ui/collider.h"
#include "game/core/engine.h"

/// Marks a drop target for the tag test.
class TagComponent : public Component {
 public:
  enum class Tag { left, right };
  friend constexpr std::string_view EnumNames(Tag) { return "left right"; }

  void Describe(Fields& fields) override { fields("tag", tag); }
  bool TagsEqual(Tag other) const { return tag == other; }
  bool IsLeft() const { return TagsEqual(Tag::left); }
  bool IsRight() const { return TagsEqual(Tag::right); }

  Tag tag = Tag::left;
};

/// The drop test. Positions and `error` are in world units; `second` is where the item is.
class IComparer {
 public:
  virtual ~IComparer() = default;
  /// Is the item over its target?
  virtual bool CompareContinuous(Vec3 first, Vec3 second, float error) = 0;
  /// Is it near its start?
  virtual bool Compare(Vec3 first, Vec3 second, float error) = 0;
};

class DistanceComparer : public IComparer {
 public:
  bool CompareContinuous(Vec3 first, Vec3 second, float error) override {
    return Compare(first, second, error);
  }
  bool Compare(Vec3 first, Vec3 second, float error) override;
};

/// Goes by the tagged colliders around the item, wherever its own target is.
class TagsComparer : public IComparer {
 public:
  explicit TagsComparer(TagComponent::Tag wanted) : tag(wanted) {}
  bool CompareContinuous(Vec3 first, Vec3 second, float error) override;
  bool Compare(Vec3 first, Vec3 second, float error) override;

 private:
  std::span<Collider*> HitsAround(Vec3 position, float error);

  TagComponent::Tag tag;
  std::array<Collider*, 8> buf{};
};
