#pragma once

#include "engine/assets/sprite.h"
#include "engine/scene/loader.h"
#include "engine/ui/graphic.h"

namespace engine {

/// A sprite in its object's rect; without a sprite, a plain colour.
class Image : public Graphic, public NaturallyShaped {
 public:
  enum class Fit {
    Stretch,  ///< Over the rect. A sprite's border keeps its size.
    Contain,  ///< As large as fits, in its own shape.
    Natural,  ///< At its own size and around its own pivot, whatever the rect.
  };
  friend constexpr std::string_view EnumNames(Fit) { return "Stretch Contain Natural"; }

  void Describe(Fields& fields) override;
  void Draw(Painter& painter) override;
  void Foresee(Painter& painter) const override;
  std::optional<Shape> NaturalShape() const override;
  /// Gives the object the sprite's size.
  void SetNativeSize();

  Asset<Sprite> sprite;
  Fit fit = Fit::Stretch;
  /// The share of its width that is shown, from the left.
  float fillAmount = 1;
};

/// A sprite in the world, outside any canvas.
class SpriteView : public Graphic, public WorldSorting {
 public:
  void Describe(Fields& fields) override;
  void Draw(Painter& painter) override;
  void Foresee(Painter& painter) const override;
  bool Settle(ViewState& state) const override { return WorldSorting::Settle(state); }
  /// Empty without a sprite.
  Rect WorldBounds() const;

  Asset<Sprite> sprite;
};

}  // namespace engine
