#pragma once

#include <set>

#include "bake/system.h"

namespace bake {

/// Bakes the drawing X.svg into `folder`, as the files `sheet` and `<density>.<page>.webp`. The
/// sheet expects each of them to be published with "X." in front.
void BakeSheet(const fs::path& svg, const fs::path& folder);

/// Some of a drawing's groups, for a place that draws them smaller than their own size.
struct SheetPart {
  std::string stem;  ///< What the pages are published with in front, as X above.
  std::set<std::string> groups;
  /// The most that the place scales them. Their densities are the usual ones times this, and the
  /// sheet says it as `drawnAt`, so that a screen takes the pages that it would take at full size.
  double scale = 1;
};

/// As `BakeSheet`, with only the part's groups. A group that the drawing lacks is refused.
void BakeSheetPart(const fs::path& svg, const SheetPart& part, const fs::path& folder);

}  // namespace bake
