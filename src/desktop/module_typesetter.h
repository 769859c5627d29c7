#pragma once

#include <memory>
#include <string>

#include "engine/ports/typesetter.h"

namespace desktop {

/// Lays out text with the typesetter of a module of its own, loaded for the first text: its
/// libraries, with all that they bring, are more than the first picture needs.
class ModuleTypesetter : public engine::Typesetter {
 public:
  /// The module, which lies beside the program.
  static constexpr char kModule[] = "lumo-pip-text.so";
  /// The function of the module that makes its typesetter.
  static constexpr char kMaker[] = "lumo_pip_make_typesetter";

  ModuleTypesetter();
  ~ModuleTypesetter() override;

  /// Without the module, every text is empty.
  engine::TypesetText Measure(const engine::TextRequest& request) override;
  engine::TypesetText Draw(const engine::TextRequest& request) override;

 private:
  engine::Typesetter* Loaded();

  std::unique_ptr<engine::Typesetter> loaded_;
  bool tried_ = false;
};

}  // namespace desktop
