#pragma once

#include <optional>

#include "engine/ui/pointer.h"
#include "game/core/engine.h"

/// Opens the links of its object's text: "privacy", "terms" and "contact_us". After each it takes
/// none for a second, so that a double tap opens one page.
class LinkOpener : public Component, public ClickHandler {
 public:
  static std::optional<std::string> FirstLetterToUpper(std::optional<std::string> str);

  void Describe(Fields& fields) override;
  void OnPointerClicked(const PointerEvent& event) override;
  void OnLinkPressed(const std::string& urlID);

  bool canOpenUrl = true;

 private:
  Task<> Open(std::string urlID);
};

/// A button's web address.
class OpenURL : public Component {
 public:
  void Describe(Fields& fields) override;
  void OnUrlButtonPressed();

  std::string url;
};

/// A button's web address for each store.
class OpenUrlByPlatform : public Component {
 public:
  void Describe(Fields& fields) override;
  void OnUrlButtonPressed();

  std::string urlIOS;  ///< Also for whatever is not Android.
  std::string urlAndroid;
  std::string urlAmazon;
};
