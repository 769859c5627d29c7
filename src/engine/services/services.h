#pragma once

#include <string>

#include "engine/ports/device.h"

namespace engine {

class BundleCache;
class FileSource;
class Localisation;
class Preferences;

// What the running app offers besides its scene. Each class has a header of its own, in this folder
// or among the ports.
Preferences& ThePreferences();
Localisation& TheLocalisation();
/// Assign to it to move the cache elsewhere.
BundleCache& TheBundleCache();
Phone& ThePhone();
Speaker& TheSpeaker();
Web& TheWeb();
const BuildSettings& TheBuildSettings();

/// The app's own files, which outlast the run. Without a slash at the end.
std::string PersistentDataFolder();
/// The resources that came with the app, which `TheResources` asks first.
const FileSource& ShippedContent();

}  // namespace engine
