#pragma once

#include "engine/ui/canvas.h"
#include "engine/ui/image.h"

#include "game/core/engine.h"

// All sizes here are size deltas, in canvas units.

namespace TesselUtils {

/// Takes a width or, where that is 0, a height, and keeps the shape it started with.
class RelativeStreching : public Component {
 public:
  void Describe(Fields& fields) override { fields("width", width)("height", height); }

  float width = 0;
  float height = 0;

 protected:
  void OnStart() override;
  void OnUpdate() override;

 private:
  float initWidth = 0;
  float initHeight = 0;
};

}  // namespace TesselUtils

/// Stretches its object sideways on very wide screens.
class UIScaller : public Component {
 public:
  void Describe(Fields& fields) override { fields("xScale", xScale); }

  float xScale = 0;

 protected:
  void OnStart() override;
};

/// Follows another rect's width or height, less an offset. An axis that is not inherited stays.
class InheritRectSize : public Component {
 public:
  void Describe(Fields& fields) override;

  Ref<Object> inheritedRect;
  bool inheritWidth = false;
  bool inheritHeight = false;
  float offsetX = 0;
  float offsetY = 0;

 protected:
  void OnCreate() override;
  void OnUpdate() override;

 private:
  Ref<Object> rectTransform;
};

/// Sizes its image by another rect, on each axis that has no static size.
class StrechImage : public Component {
 public:
  void Describe(Fields& fields) override;
  /// Unlike the device's test of the same name, never true of an upright screen.
  static bool IsDeviceRatioBiggerThan2();

  float offsetX = 0;
  float offsetY = 0;
  /// Above 0, a fixed width at which the image keeps its shape.
  float strechRelativeToWidth = 0;
  float staticWidth = 0;
  float staticHeight = 0;
  /// Leaves a long phone's margin free.
  bool considerDeviceRatio = true;
  Ref<Object> relativeRect;

 protected:
  void OnStart() override;
  void OnUpdate() override;

 private:
  Ref<Image> imageToStrech;
  float imageWidth = 0;
  float imageHeight = 0;
};

class StrechRectRelativeTo : public Component {
 public:
  void Describe(Fields& fields) override;

  Ref<Object> relativeRect;
  float offsetX = 0;
  float offsetY = 0;

 protected:
  void OnUpdate() override;
};

/// Keeps several images in the colour of one.
class ImageColorConnecterComponent : public Component {
 public:
  void Describe(Fields& fields) override;

  Ref<Image> parentalImage;
  std::vector<Ref<Image>> connectedImages;
  int framesPerUpdate = 2;

 protected:
  void OnUpdate() override;
};

/// Keeps its canvas 1080 units across the screen's shorter side, however the device is turned.
class FitCanvasToShorterSide : public Component {
 public:
  static void Fit(Canvas& canvas);

 protected:
  void OnUpdate() override { Fit(object().Get<Canvas>()); }
};
