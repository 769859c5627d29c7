#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/async/background.h"

namespace engine {

class Clock;
class FileSource;
class Input;
class Phone;
class Screen;
class Speaker;
class Typesetter;
class Web;

/// What the build fixed, after the device options had their say.
struct BuildSettings {
  std::string applicationId;
  std::string contentUrl;  ///< Ends in a slash.
  std::string shelfUrl;    ///< Does not.
  std::string legalUrl;
  std::string supportMailbox;
  std::string amazonSupportMailbox;
  bool amazonStore = false;
  std::vector<std::string> ownApps;
};

/// Runs work on a thread of the device's, where no frame waits for it. Low-priority work waits its
/// turn in one queue.
using WorkStarter = std::function<void(std::function<void()> work, Priority priority)>;

/// All that the engine knows of the machine it runs on. The ports outlive the app.
struct Device {
  Screen& screen;
  Input& input;
  Clock& clock;
  Typesetter& typesetter;
  Speaker& speaker;
  Web& web;
  Phone& phone;

  BuildSettings build;
  /// The resources that came with the app: a folder on the desktop, the package's own on a phone.
  std::shared_ptr<FileSource> shipped;
  std::string dataFolder;  ///< Holds preferences.json and files/.
  /// Empty: each piece of work gets a thread of its own.
  WorkStarter startWork;
};

}  // namespace engine
