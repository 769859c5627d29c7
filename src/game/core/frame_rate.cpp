/*
 * Sets the wished frame rate and shows the measured one; both components write the same wish, so
 * the one that runs last decides.
 */
#include "game/core/frame_rate.h"

#include <cmath>

#include "engine/app.h"
#include "engine/ports/screen.h"

LUMO_COMPONENT(FrameRateComponent);

void FrameRateComponent::OnCreate() {
  TheDevice().screen.wishes.verticalSyncCount = 0;
  TheDevice().screen.wishes.frameRate = 120;
}

namespace TesselUtils {

LUMO_COMPONENT(FpsStats);

void FpsStats::OnStart() {
  TheDevice().screen.wishes.frameRate = 60;
  object().KeepAcrossScenes();
  object().name = "FPSCanvasDD";
}

void FpsStats::OnUpdate() {
  // Goes a tenth of the way to the newest frame time, which evens out single slow frames.
  deltaTime += (FrameTime() - deltaTime) * 0.1f;
  // Avoids dividing by zero before any time has passed.
  if (deltaTime > 0)
    fpsText->text = "FPS: " + std::to_string(std::lround(std::ceil(1 / deltaTime)));
}

}  // namespace TesselUtils
