/*
 * Looks up the parts of a skeleton by name: bones, slots and attachments as indexes into their
 * vectors, animations through a map. An index is that of the first match or kNone, which must be
 * ruled out before it is used.
 */
#include "engine/skeleton/skeleton_data.h"

#include <algorithm>
#include <stdexcept>

namespace engine {
namespace {

template <typename Named>
int IndexOf(const std::vector<Named>& items, std::string_view name) {
  const auto found = std::ranges::find(items, name, &Named::name);
  return found == items.end() ? kNone : static_cast<int>(found - items.begin());
}

}  // namespace

int SkeletonData::Slot::FindAttachment(std::string_view attachment) const {
  const int found = IndexOf(attachments, attachment);
  // The exact name goes first: in the slot "eyes", an attachment "happy" wins over "eyes-happy".
  return found != kNone ? found : IndexOf(attachments, name + "-" + std::string(attachment));
}

int SkeletonData::FindBone(std::string_view bone) const { return IndexOf(bones, bone); }

int SkeletonData::FindSlot(std::string_view slot) const { return IndexOf(slots, slot); }

Asset<Animation> SkeletonData::FindAnimation(std::string_view animation) const {
  // The map's std::less<> compares a string_view directly, without making a string.
  const auto found = animations.find(animation);
  return found == animations.end() ? nullptr : found->second;
}

Asset<Animation> SkeletonData::GetAnimation(std::string_view animation) const {
  if (auto found = FindAnimation(animation)) return found;
  throw std::invalid_argument(name + " has no animation '" + std::string(animation) + "'");
}

bool SkeletonData::HasEvent(std::string_view event) const {
  // Compares the names of events; their text plays no part.
  return std::ranges::any_of(
      animations, [&](const auto& entry) { return IndexOf(entry.second->events, event) != kNone; });
}

}  // namespace engine
