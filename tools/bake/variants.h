#pragma once

#include "bake/system.h"

namespace bake {

struct Variant {
  fs::path folder;      ///< From the folder of the drawing.
  std::string drawing;  ///< The SVG text, with one row of the table filled in.
};

/// What the table "X.variants.txt" makes of "X.svg". None for any other file.
std::vector<Variant> VariantsOf(const fs::path& source);

}  // namespace bake
