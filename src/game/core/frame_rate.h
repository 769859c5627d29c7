#pragma once

#include "engine/ui/text.h"
#include "game/core/engine.h"

/// Asks for 120 frames a second, without vertical sync.
class FrameRateComponent : public Component {
 protected:
  void OnCreate() override;
};

namespace TesselUtils {

/// A developer's readout of the frame rate, which stays through all scenes.
class FpsStats : public Component {
 public:
  void Describe(Fields& fields) override { fields("fpsText", fpsText); }

  Ref<Text> fpsText;

 protected:
  void OnStart() override;
  void OnUpdate() override;

 private:
  float deltaTime = 0;  ///< Seconds a frame, smoothed.
};

}  // namespace TesselUtils
