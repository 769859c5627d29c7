#pragma once

#include "engine/scene/camera.h"

#include "game/core/engine.h"

namespace TesselUtils {

enum class ScreenType { Tablet, Phone, LongPhone };

/// The screen's size and shape, read afresh on every call. Names that end in UI count in canvas
/// units, those that speak of pixels in pixels, and the others in world units.
class ScreenUtils {
 public:
  static Vec2 ScreenSizeUI(float canvasHeight = kCanvasHeight);
  static float ScreenWidthUI(float multiplier = 1, float canvasHeight = kCanvasHeight);
  static float ScreenHeightUI(float multiplier = 1, float canvasHeight = kCanvasHeight);
  /// A share of the shorter side.
  static float ConstantValueUI(float multiplier = 1);

  static Vec2 ScreenSize();
  static float ScreenWidth(float multiplier = 1) { return ScreenSize().x * multiplier; }
  static float ScreenHeight(float multiplier = 1) { return ScreenSize().y * multiplier; }
  /// A share of the shorter side.
  static float ConstantValue(float multiplier = 1);

  /// Both take fractions of the screen from its lower left corner. The second gives pixels.
  static Vec3 GetScreenInWorldPoint(float x, float y);
  static Vec3 GetUIScreenPosition(float x, float y);

  /// World units to canvas units.
  static float PointsToPixels(float points);
  static Vec2 PointsToPixels(Vec2 value) { return value * PointsToPixels(1.0f); }
  static Vec3 PointsToPixels(Vec3 value) { return value * PointsToPixels(1.0f); }
  /// Canvas units to world units.
  static float PixelsToPoints(float pixels) { return pixels / PointsToPixels(1.0f); }
  static Vec2 PixelsToPoint(Vec2 value) { return value / PointsToPixels(1.0f); }
  static Vec3 PixelsToPoint(Vec3 value) { return value / PointsToPixels(1.0f); }

  static ScreenType GetScreenType();
  static bool IsTablet() { return GetScreenType() == ScreenType::Tablet; }
  static bool IsPhone() { return GetScreenType() == ScreenType::Phone; }
  static bool IsLongPhone() { return GetScreenType() == ScreenType::LongPhone; }
  /// The margin that keeps things clear of a long phone's camera cut-out.
  static float GetLongPhonePaddingUI() { return ScreenHeightUI(kLongPhonePadding); }
  static float GetLongPhonePadding() { return ScreenHeight(kLongPhonePadding); }
  static float GetDistanceToPutOnMove() { return 0.5f; }
  static float GetDistanceToPutOnRelease() { return 1.4f; }

  /// Of the screen's height.
  static constexpr float kLongPhonePadding = 0.08f;

 private:
  static Vec2 ScreenSizeInPixels();
  static float ScreenWidthInPixels() { return ScreenSizeInPixels().x; }
  static float ScreenHeightInPixels() { return ScreenSizeInPixels().y; }
};

class DeviceInfo : public Component {
 public:
  /// Tablet-like, by a wider bound than `ScreenType::Tablet`: 16:10 counts.
  static bool IsIpad();
  static bool IsDeviceLandscape();
  static bool IsDeviceRatioBiggerThan2();
};

class InternetManager : public Component {
 public:
  enum class NetworkTypes { None, Mobile, WiFi };

  static bool IsInternetWorking() { return CheckIsInternetConnected(); }
  static NetworkTypes NetworkType() { return CheckInternetType(); }

 private:
  static bool CheckIsInternetConnected() { return CheckInternetType() != NetworkTypes::None; }
  static NetworkTypes CheckInternetType();
};

}  // namespace TesselUtils
