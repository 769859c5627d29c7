#pragma once

#include <map>

#include "engine/ui/image.h"
#include "game/core/engine.h"

/// Finds assets by the device's language code, or by a saved code that overrides it. The interface
/// itself follows `Localisation`.
class Locale : public Component {
 public:
  /// In lower case; "english" for a code that is not known.
  static std::string CurrentLanguage();
  /// Whole, as the device gives it.
  static std::string GetDeviceShortCode();
  static void SetShortCode(const std::string& code);
  /// The English asset's path where the current language has none.
  static std::string LocalizedPathForResources(const std::string& nameOfFile);

 private:
  static constexpr char _shortCodeKey[] = "shord-code";
  static constexpr char defaultLanguage[] = "English";
  static const std::map<std::string, std::string> ShortCodeOfLanguage;

  static std::string GetShortCode();
};

/// Shows the gate's title in the language whose code a button gives.
class LocaleSample : public Component {
 public:
  void Describe(Fields& fields) override;
  void OnButtonPressed(const std::string& code);

  Ref<Image> tempImage;
};
