#pragma once

#include "game/core/audio_interfaces.h"
#include "game/core/engine.h"

/// Turns the menu's melody down to half.
class PopUpController : public Component {
 protected:
  void OnStart() override;
};
