#pragma once

#include <map>

#include "bake/system.h"

namespace bake {

/// Writes each group of the drawing into the folder as "<id>.png".
void BakePictures(const fs::path& svg, const fs::path& folder);

/// Lays out in `site` all that the shelf service at `url` holds. `files` are the pictures and the
/// documents "content.<language>.json", by the names that they are served under. Throws a
/// `SourceError`, and leaves the site as it was, for a document that names a missing picture.
void PublishShelf(const std::map<std::string, fs::path>& files, const std::string& url,
                  const fs::path& site);

}  // namespace bake
