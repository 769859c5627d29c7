#pragma once

#include "desktop/curl_web.h"
#include "desktop/module_typesetter.h"
#include "desktop/openal_speaker.h"
#include "desktop/options.h"
#include "desktop/phone_model.h"
#include "desktop/sdl_screen.h"
#include "desktop/work_pool.h"
#include "engine/ports/device.h"

namespace desktop {

/// The desktop in the part of an Android device: every port, set up as the options ask.
class Machine {
 public:
  enum class Kind {
    Attended,  ///< With a window, the sound card and the browser.
    Headless,  ///< Draws offscreen, mixes by the clock and opens no link.
  };

  /// `clock` and `input` outlive the machine. Throws `std::runtime_error` when it cannot draw.
  Machine(Kind kind, const DeviceOptions& options, engine::Clock& clock, engine::Input& input);

  /// First, so that it outlives all that may start work.
  WorkPool work;
  SdlScreen screen;
  ModuleTypesetter typesetter;
  OpenAlSpeaker speaker;
  CurlWeb web;
  PhoneModel phone;
  engine::Device device;
};

}  // namespace desktop
