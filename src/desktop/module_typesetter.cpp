/*
 * Passes each request on to a typesetter that `Loaded` fetches from its module at the first call,
 * and answers with an empty text if there is none.
 */
#include "desktop/module_typesetter.h"

#include <utility>

#include "desktop/modules.h"
#include "engine/base/log.h"

namespace desktop {

ModuleTypesetter::ModuleTypesetter() = default;
ModuleTypesetter::~ModuleTypesetter() = default;

engine::TypesetText ModuleTypesetter::Measure(const engine::TextRequest& request) {
  engine::Typesetter* const typesetter = Loaded();
  return typesetter ? typesetter->Measure(request) : engine::TypesetText();
}

engine::TypesetText ModuleTypesetter::Draw(const engine::TextRequest& request) {
  engine::Typesetter* const typesetter = Loaded();
  return typesetter ? typesetter->Draw(request) : engine::TypesetText();
}

engine::Typesetter* ModuleTypesetter::Loaded() {
  // Marked as tried before the attempt, so a failure is logged once and later calls get null
  // without searching for the module again.
  if (std::exchange(tried_, true)) return loaded_.get();
  std::string failure;
  if (void* const maker = ModuleFunction(kModule, kMaker, failure)) {
    loaded_.reset(reinterpret_cast<engine::Typesetter* (*)()>(maker)());
  } else {
    engine::LogError("No text can be laid out: " + failure);
  }
  return loaded_.get();
}

}  // namespace desktop
