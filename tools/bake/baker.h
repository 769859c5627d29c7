#pragma once

#include <functional>

#include "bake/system.h"

namespace bake {

struct Options {
  fs::path content;
  fs::path output;  ///< Receives share/, baked/ and site/.
  fs::path cache;   ///< May be shared with other bakers, also while they run.
  std::string application_id;
  std::string build_number;
  unsigned jobs = 1;
  std::string shelf_url;  ///< Where site/shelf/ will be served, without a slash at the end.
  /// Called after each source that had to be baked, by one thread at a time.
  std::function<void(size_t done, size_t total, const fs::path& source)> on_progress;
};

struct Report {
  size_t sources = 0;
  size_t baked = 0;  ///< Those that the cache did not hold.
  std::string bundle_name;
  std::vector<std::string> errors;  ///< One for each source left out.
};

/// Turns the content into what the app loads. A faulty source does not hold up the others.
Report Bake(const Options& options);

}  // namespace bake
