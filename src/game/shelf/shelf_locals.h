#pragma once

#include <map>
#include <string>

/// The shelf's labels in the current language, or in English where it has none.
class ShelfLocals {
 public:
  using Table = std::map<std::string, std::string>;

  static std::string GetDefaultLanguageOpen();
  static std::string GetDefaultLanguageGetNow();
  static std::string GetDefaultLanguageFeatured();
  /// The text to draw for one of these labels. The Arabic ones are stored in the order in which
  /// they are seen, so the typesetter must be kept from turning them round again.
  static std::string ForDisplay(const std::string& label);

  /// By language code.
  static const Table openLocalization;
  static const Table getNowLocalization;
  static const Table featuredLocalization;
};
