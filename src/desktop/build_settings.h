#pragma once

#include <string>

#include "engine/ports/device.h"

namespace desktop {

/// As cmake/settings.cmake fixed them.
engine::BuildSettings SettingsOfThisBuild();
/// Where the baker put the resources that come with the app.
std::string ShippedFolder();

}  // namespace desktop
