#pragma once

#include "engine/assets/sprite.h"
#include "engine/ui/graphic.h"

namespace engine {

/// A whole sheet, back to front, with the gentle motions that its drawing asks for. It grows to
/// cover a rect that is larger than the sheet.
class Scenery : public Graphic {
 public:
  /// A sheet with its motions read.
  struct Layers;

  void Describe(Fields& fields) override;
  void Draw(Painter& painter) override;
  void Foresee(Painter& painter) const override;

 protected:
  void OnAnimate(float seconds) override { time_ += seconds; }

 private:
  Asset<Layers> sheet_;
  double time_ = 0;
};

}  // namespace engine
