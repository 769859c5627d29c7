#pragma once

#include <map>
#include <set>

#include "bake/image.h"

namespace bake {

/// A top-level group of a drawing.
struct Group {
  std::string id;
  long line = 0;
  bool hidden = false;
  std::map<std::string, std::string> data;  ///< The data-* attributes, without that prefix.
};

/// An SVG file, together with all it borrows from other files.
class Drawing {
 public:
  explicit Drawing(const fs::path& file);

  /// The file itself and everything it borrows from, directly or not.
  const std::set<fs::path>& sources() const { return sources_; }
  const std::vector<Group>& groups() const { return groups_; }

  Point size() const { return size_; }
  /// In the file's own coordinates.
  Point origin() const { return origin_; }
  Box sheet() const;

  /// The `count` numbers of a data attribute; none if the group does not have it.
  std::vector<double> Numbers(const Group& group, const std::string& name, size_t count) const;

  /// Draws one group alone, hidden or not.
  void Paint(size_t group, View& view) const;

 private:
  fs::path file_;
  std::set<fs::path> sources_;
  std::vector<Group> groups_;
  Point corner_;
  Point size_;
  Point origin_;
  std::string markup_;
};

}  // namespace bake
