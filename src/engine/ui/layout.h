#pragma once

#include "engine/scene/fields.h"

namespace engine {

/// Places its object's active children in every frame, and gives the object the height they take.
class LayoutGroup : public Component {
 public:
  void Describe(Fields& fields) override { fields("padding", padding)("spacing", spacing); }
  /// For code that cannot wait for the end of the frame.
  virtual void Arrange() = 0;

  Vec2 padding{0};  ///< At the left and right, and at the top and bottom.
  Vec2 spacing{0};

 protected:
  void OnLayout() override;
  std::vector<Object*> Members() const;
};

/// A column as wide as its object. A text is as high as its lines, a group as its own children, and
/// anything else keeps its height.
class VerticalLayout : public LayoutGroup {
 public:
  void Describe(Fields& fields) override;
  void Arrange() override;

  /// A lower column stands in the middle of this height.
  float minHeight = 0;
};

/// Rows of equal cells, filled from the top left.
class GridLayout : public LayoutGroup {
 public:
  void Describe(Fields& fields) override;
  void Arrange() override;

  int columns = 1;
  /// With a width of 0 the columns share the object's width; otherwise they set it.
  Vec2 cellSize{0, 100};
};

/// What a child asks of its parent's group.
class LayoutItem : public Component {
 public:
  void Describe(Fields& fields) override { fields("ignore", ignore)("keepWidth", keepWidth); }

  bool ignore = false;     ///< It stays where its anchors put it.
  bool keepWidth = false;  ///< In a column, it stands in the middle and is not widened.
};

}  // namespace engine
