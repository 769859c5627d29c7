#pragma once

#include <span>
#include <string>
#include <string_view>

#include "engine/scene/event.h"

namespace engine {

class Phone;
class Preferences;

struct Language {
  std::string_view name;  ///< "Portuguese-Brazil"
  std::string_view code;  ///< "pt-BR"
};

/// Which language the interface speaks: English until another is chosen, which is then remembered.
class Localisation {
 public:
  Localisation(Preferences& preferences, const Phone& phone);

  static std::span<const Language> Languages();

  /// One of the languages' names, or "SerboCroatian", or "Unknown".
  std::string DeviceLanguage() const;

  std::string CurrentLanguage() const { return std::string(current_->name); }
  std::string CurrentLanguageCode() const { return std::string(current_->code); }
  /// Whatever the case of the name. With a region that is not listed, the language's own counts.
  /// An unknown name changes nothing.
  void SetCurrentLanguage(std::string_view name);

  Event<> LanguageChanged;

 private:
  Preferences& preferences_;
  const Phone& phone_;
  const Language* current_;
};

}  // namespace engine
