#pragma once

#include <map>
#include <set>

#include "bake/drawing.h"

namespace bake {

/// A sheet of some of a skeleton's sprites, for a place in a scene that draws the skeleton from it:
/// `UiSkeleton: {skeleton: S, art: A}` asks for the sheet A, cut from the drawing of S. The place
/// holds only what it can show, at the size that it shows it, so that a screen which shows the
/// place alone does not hold the skeleton's whole drawing.
struct PlaceSheet {
  fs::path name;     ///< Of the sheet, from the content folder, without an extension.
  fs::path drawing;  ///< The skeleton's own, from the content folder.
  fs::path scene;    ///< The file that asks for it, for messages.
  long line = 0;
  /// For each slot, the attachments that the animations named in the scene can show: a group's
  /// id, or the part of it after the slot's name.
  std::map<std::string, std::set<std::string>> shown;
  /// The most that the place scales the skeleton's sprites: by its object and those above it in
  /// the file, by what their animators key on them, and by what the animations stretch a bone.
  double scale = 1;
};

/// Every sheet that the scenes under `content` ask for, each once. A scene written with parameters
/// asks once for each file that extends it with values for them. Throws a `SourceError`.
std::vector<PlaceSheet> FindPlaceSheets(const fs::path& content);

/// The groups of the skeleton's drawing that the place can show: in each slot, what shows at rest
/// and what its animations show.
std::set<std::string> GroupsShown(const PlaceSheet& place, const std::vector<Group>& groups);

}  // namespace bake
