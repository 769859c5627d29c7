/*
 * Components that set the size, scale or colour of UI objects, mostly anew in every OnUpdate. They
 * poll the rect or image they follow, so a change there needs no signal, and a size set by other
 * code on an axis they control is overwritten. Where a shape must be kept, OnStart records the
 * starting size once and the updates calculate from that.
 */
#include "game/core/layout_components.h"

#include <algorithm>

#include "game/core/screen_utils.h"

namespace TesselUtils {

LUMO_COMPONENT(RelativeStreching);

void RelativeStreching::OnStart() {
  initWidth = object().sizeDelta.x;
  initHeight = object().sizeDelta.y;
}

void RelativeStreching::OnUpdate() {
  if (width != 0) {
    // Started at 200 by 100, a width of 300 gives 300 by 150. Width wins when both are set; with
    // both at 0 the size is left alone.
    object().sizeDelta = {width, width * initHeight / initWidth};
  } else if (height != 0) {
    object().sizeDelta = {height * initWidth / initHeight, height};
  }
}

}  // namespace TesselUtils

LUMO_COMPONENT(UIScaller);
LUMO_COMPONENT(InheritRectSize);
LUMO_COMPONENT(StrechImage);
LUMO_COMPONENT(StrechRectRelativeTo);
LUMO_COMPONENT(ImageColorConnecterComponent);
LUMO_COMPONENT(FitCanvasToShorterSide);

void UIScaller::OnStart() {
  constexpr float kVeryWidePixels = 2600;
  if (ScreenPixels().x > kVeryWidePixels) object().scale = {xScale, 1, 0};
}

void InheritRectSize::Describe(Fields& fields) {
  fields("inheritedRect", inheritedRect)("offsetX", offsetX)("offsetY", offsetY);
  fields("inheritWidth", inheritWidth)("inheritHeight", inheritHeight);
}

void InheritRectSize::OnCreate() {
  rectTransform = object();
  // Applies the size at once, so `inheritedRect` must already be set for an inherited axis.
  OnUpdate();
}

void InheritRectSize::OnUpdate() {
  if (inheritWidth) rectTransform->sizeDelta.x = inheritedRect->sizeDelta.x - offsetX;
  if (inheritHeight) rectTransform->sizeDelta.y = inheritedRect->sizeDelta.y - offsetY;
}

void StrechImage::Describe(Fields& fields) {
  fields("offsetX", offsetX)("offsetY", offsetY)("strechRelativeToWidth", strechRelativeToWidth);
  fields("staticWidth", staticWidth)("staticHeight", staticHeight);
  fields("considerDeviceRatio", considerDeviceRatio)("relativeRect", relativeRect);
}

// Exactly 2, as at 2400 by 1200, does not count.
bool StrechImage::IsDeviceRatioBiggerThan2() { return ScreenPixels().x / ScreenPixels().y > 2; }

void StrechImage::OnStart() {
  imageToStrech = object().Get<Image>();
  imageWidth = object().sizeDelta.x;
  imageHeight = object().sizeDelta.y;
}

void StrechImage::OnUpdate() {
  if (strechRelativeToWidth > 0) {
    // Replaces both static sizes on each update, so values set by hand do not last. An image of
    // 400 by 200 fixed at 300 becomes 300 by 150.
    staticWidth = strechRelativeToWidth;
    staticHeight = imageHeight * strechRelativeToWidth / imageWidth;
  }
  Vec2 size(staticWidth > 0 ? staticWidth : relativeRect->sizeDelta.x - offsetX,
            staticHeight > 0 ? staticHeight : relativeRect->sizeDelta.y - offsetY);
  if (considerDeviceRatio && IsDeviceRatioBiggerThan2()) {
    // Comes off the width alone, even a static one, in proportion to the other rect's height.
    size.x -= relativeRect->sizeDelta.y * TesselUtils::ScreenUtils::kLongPhonePadding;
  }
  imageToStrech->object().sizeDelta = size;
}

void StrechRectRelativeTo::Describe(Fields& fields) {
  fields("relativeRect", relativeRect)("offsetX", offsetX)("offsetY", offsetY);
}

void StrechRectRelativeTo::OnUpdate() {
  object().sizeDelta = relativeRect->sizeDelta - Vec2(offsetX, offsetY);
}

void ImageColorConnecterComponent::Describe(Fields& fields) {
  fields("parentalImage", parentalImage)("connectedImages", connectedImages);
  fields("framesPerUpdate", framesPerUpdate);
}

void ImageColorConnecterComponent::OnUpdate() {
  // The max keeps a setting of 0 from dividing by zero; 0 and 1 both mean every frame.
  if (FrameNumber() % std::max(framesPerUpdate, 1) != 0) return;
  for (const Ref<Image>& image : connectedImages) image->color = parentalImage->color;
}

void FitCanvasToShorterSide::Fit(Canvas& canvas) {
  // 1 lets the height decide the scale and 0 the width, whichever is the shorter side.
  canvas.SetScaling(Vec2(kCanvasHeight), TesselUtils::DeviceInfo::IsDeviceLandscape() ? 1 : 0);
}
