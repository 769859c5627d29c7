/*
 * Derives sizes, positions and device classes from the current screen pixels and from what
 * `ScreenToWorld` gives. Canvas sizes come from the pixel shape and a canvas height, world sizes
 * from the upper right corner, and the conversion between the two from the ratio of their heights.
 * Nothing is stored here, so a rotation or resize shows in the next call.
 */
#include "game/core/screen_utils.h"

#include <algorithm>

#include "engine/ports/web.h"
#include "engine/services/services.h"

namespace TesselUtils {

LUMO_COMPONENT(DeviceInfo);
LUMO_COMPONENT(InternetManager);

namespace {

// At least 1 whichever way the device is held, so the classes below don't change when it turns.
float LongOverShortSide() {
  const Vec2 size = ScreenPixels();
  return std::max(size.x, size.y) / std::min(size.x, size.y);
}

}  // namespace

Vec2 ScreenUtils::ScreenSizeInPixels() { return ScreenPixels(); }

// The height is given and the width follows the screen's shape: 1920x1080 pixels at a canvas
// height of 900 give 1600x900.
Vec2 ScreenUtils::ScreenSizeUI(float canvasHeight) {
  return {canvasHeight / ScreenHeightInPixels() * ScreenWidthInPixels(), canvasHeight};
}

float ScreenUtils::ScreenWidthUI(float multiplier, float canvasHeight) {
  return ScreenSizeUI(canvasHeight).x * multiplier;
}

float ScreenUtils::ScreenHeightUI(float multiplier, float canvasHeight) {
  return ScreenSizeUI(canvasHeight).y * multiplier;
}

float ScreenUtils::ConstantValueUI(float multiplier) {
  return std::min(ScreenWidthUI(multiplier), ScreenHeightUI(multiplier));
}

// Doubling the corner gives the full size only while the view is centred on the world's origin.
Vec2 ScreenUtils::ScreenSize() { return ScreenToWorld(ScreenSizeInPixels()) * 2.0f; }

float ScreenUtils::ConstantValue(float multiplier) {
  return std::min(ScreenWidth(multiplier), ScreenHeight(multiplier));
}

// The centre, (0.5, 0.5), becomes the origin; (1, 0.5) on a screen 20 units wide becomes x = 10.
Vec3 ScreenUtils::GetScreenInWorldPoint(float x, float y) {
  return {(Vec2(x, y) - 0.5f) * ScreenSize(), 0};
}

Vec3 ScreenUtils::GetUIScreenPosition(float x, float y) {
  return {Vec2(x, y) * ScreenSizeInPixels(), 0};
}

float ScreenUtils::PointsToPixels(float points) {
  return points * ScreenHeightUI() / ScreenHeight();
}

// 4:3 (1.33) is a tablet, 16:9 (1.78) a phone and 19.5:9 (2.17) a long phone. Both bounds
// themselves count as a phone.
ScreenType ScreenUtils::GetScreenType() {
  const double ratio = LongOverShortSide();
  if (ratio < 1.55) return ScreenType::Tablet;
  return ratio > 1.9 ? ScreenType::LongPhone : ScreenType::Phone;
}

bool DeviceInfo::IsIpad() { return static_cast<double>(LongOverShortSide()) <= 1.61; }
bool DeviceInfo::IsDeviceLandscape() { return ScreenPixels().x > ScreenPixels().y; }
bool DeviceInfo::IsDeviceRatioBiggerThan2() { return LongOverShortSide() > 2; }

InternetManager::NetworkTypes InternetManager::CheckInternetType() {
  const Reachability reach = TheWeb().Reach();
  if (reach == Reachability::LocalNetwork) return NetworkTypes::WiFi;
  return reach == Reachability::Carrier ? NetworkTypes::Mobile : NetworkTypes::None;
}

}  // namespace TesselUtils
