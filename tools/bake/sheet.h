#pragma once

#include "bake/system.h"

namespace bake {

/// Bakes the drawing X.svg into `folder`, as the files `sheet` and `<density>.<page>.webp`. The
/// sheet expects each of them to be published with "X." in front.
void BakeSheet(const fs::path& svg, const fs::path& folder);

}  // namespace bake
