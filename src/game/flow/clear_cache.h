#pragma once

#include "engine/scene/fields.h"

/// A maintenance button that wipes the preferences, the bundle cache and all the app's files.
class ClearCache : public engine::Component {
 public:
  void Describe(engine::Fields& fields) override;
  void OnButtonClicked();
};
