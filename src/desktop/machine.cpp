/*
 * Puts the desktop's ports together into one device for the engine, set up by the options or by
 * defaults where they say nothing. The constructor first makes the ports, then fills in the
 * settings that need them. The machine must stay where it was made, since `startWork` keeps its
 * address.
 */
#include "desktop/machine.h"

#include <SDL.h>

#include <filesystem>

#include "desktop/build_settings.h"
#include "desktop/standard_error.h"
#include "engine/assets/file_source.h"

namespace desktop {
namespace {

engine::BuildSettings SettingsWith(const DeviceOptions& options) {
  engine::BuildSettings build = SettingsOfThisBuild();
  if (!options.contentUrl.empty()) build.contentUrl = options.contentUrl;
  if (!options.shelfUrl.empty()) build.shelfUrl = options.shelfUrl;
  // The two addresses end differently: "a/b" becomes "a/b/" for the content, while "a/b/" becomes
  // "a/b" for the shelf.
  if (!build.contentUrl.ends_with('/')) build.contentUrl += '/';
  if (build.shelfUrl.ends_with('/')) build.shelfUrl.pop_back();
  return build;
}

}  // namespace

Machine::Machine(Kind kind, const DeviceOptions& options, engine::Clock& clock,
                 engine::Input& input)
    : screen(kind == Kind::Attended ? SdlScreen::Kind::Window : SdlScreen::Kind::Offscreen,
             options.screen, "Lumo Pip"),
      speaker(
          kind == Kind::Attended ? OpenAlSpeaker::Kind::SoundCard : OpenAlSpeaker::Kind::Loopback,
          clock),
      web(clock),
      phone(clock),
      device{screen, input, clock, typesetter, speaker, web, phone} {
  device.build = SettingsWith(options);
  device.startWork = [this](std::function<void()> piece, engine::Priority priority) {
    work.Start(std::move(piece), priority);
  };
  device.shipped = std::make_shared<engine::FolderSource>(ShippedFolder());
  // Made absolute now, so that a later change of the working directory cannot move it.
  device.dataFolder = std::filesystem::absolute(options.dataFolder.empty() ? DefaultDataFolder()
                                                                           : options.dataFolder);
  web.offline = options.offline;
  phone.language =
      options.language.empty() ? DefaultLanguage() : LanguageOfLocale(options.language);
  phone.ownPackage = device.build.applicationId;
  phone.installed = {options.installed.begin(), options.installed.end()};
  // A headless machine gets no function here, and so has no way to a browser.
  if (kind == Kind::Attended) {
    phone.browser = [](const std::string& url) {
      return StartQuietly([&url] { return SDL_OpenURL(url.c_str()) == 0; });
    };
  }
}

}  // namespace desktop
