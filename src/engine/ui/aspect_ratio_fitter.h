#pragma once

#include "engine/scene/fields.h"

namespace engine {

/// Gives its object the smallest size of one shape that covers its parent's rect.
class AspectRatioFitter : public Component {
 public:
  void Describe(Fields& fields) override { fields("aspectRatio", aspectRatio); }

  /// Width over height.
  float aspectRatio = 1;

 protected:
  void OnLayout() override;
};

}  // namespace engine
