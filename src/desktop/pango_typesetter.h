#pragma once

#include <memory>

#include "engine/ports/typesetter.h"

namespace desktop {

/// Looks for the machine's fonts only when the first text comes, since that takes a while.
class PangoTypesetter : public engine::Typesetter {
 public:
  PangoTypesetter();
  ~PangoTypesetter() override;

  engine::TypesetText Measure(const engine::TextRequest& request) override;
  engine::TypesetText Draw(const engine::TextRequest& request) override;

 private:
  struct Fonts;

  engine::TypesetText Typeset(const engine::TextRequest& request, bool draw);

  std::unique_ptr<Fonts> fonts_;
};

}  // namespace desktop
