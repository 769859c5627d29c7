#pragma once

#include "game/core/engine.h"

/// Keeps its object's text in the current language, from the resource "texts/<language>".
class LocalizedText : public Component {
 public:
  void Describe(Fields& fields) override;

  std::string key;
  /// With an id, the words are an underlined link, and the text needs markup.
  std::string link;

 protected:
  void OnEnable() override;

 private:
  void Show();
};
