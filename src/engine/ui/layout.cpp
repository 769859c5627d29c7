/*
 * Works out the places and sizes of a group's children, and the size of the group. Each child is
 * anchored to the middle of the parent's top edge, which makes its sizeDelta its size, and is then
 * hung by its middle. A column gives nested groups their width before it arranges them, and reads
 * their height afterwards.
 */
#include "engine/ui/layout.h"

#include <algorithm>

#include "engine/ui/text.h"

namespace engine {

LUMO_COMPONENT(VerticalLayout);
LUMO_COMPONENT(GridLayout);
LUMO_COMPONENT(LayoutItem);

namespace {

template <class T>
T* Active(const Object* object) {
  T* found = object ? object->Find<T>() : nullptr;
  return found && found->Running() ? found : nullptr;
}

bool Ignored(const Object& object) {
  const auto* item = object.Find<LayoutItem>();
  return item && item->ignore;
}

// Adding the difference works for stretched anchors too, where sizeDelta is not the size.
void Resize(Object& object, Vec2 size) { object.sizeDelta += size - object.Size(); }

/// `middle` counts from the middle of the parent's top edge, downwards.
void Hang(Object& child, Vec2 middle) {
  // The anchors' y points up, hence the minus. A child 100 high, with its pivot at the bottom and
  // its middle at 50, goes to -50 - 50 = -100.
  const Vec2 place = Vec2(middle.x, -middle.y) + (child.pivot - 0.5f) * child.sizeDelta;
  child.anchoredPosition = Vec3(place, 0);
}

void AnchorAtTop(Object& child, Vec2 size) {
  child.anchorMin = child.anchorMax = {0.5f, 1};
  child.sizeDelta = size;
}

}  // namespace

void LayoutGroup::OnLayout() {
  // A column arranges the groups inside it itself, once it has given them their width.
  if (!Active<VerticalLayout>(object().Parent()) || Ignored(object())) Arrange();
}

std::vector<Object*> LayoutGroup::Members() const {
  std::vector<Object*> members = object().Children();
  std::erase_if(members, [](Object* each) { return !each->ActiveSelf() || Ignored(*each); });
  return members;
}

void VerticalLayout::Describe(Fields& fields) {
  LayoutGroup::Describe(fields);
  fields("minHeight", minHeight);
}

void VerticalLayout::Arrange() {
  const float width = object().Size().x;
  const std::vector<Object*> members = Members();
  // Starts one gap short, so that n members count n - 1 gaps.
  float column = members.empty() ? 0 : -spacing.y;
  for (Object* child : members) {
    const auto* item = child->Find<LayoutItem>();
    const Vec2 own = child->Size();
    AnchorAtTop(*child, {item && item->keepWidth ? own.x : width - 2 * padding.x, own.y});
    if (auto* group = Active<LayoutGroup>(child)) {
      group->Arrange();
    } else if (auto* text = Active<Text>(child)) {
      child->sizeDelta.y = text->PreferredSize(child->sizeDelta.x).y;
    }
    column += child->sizeDelta.y + spacing.y;
  }
  const float height = std::max(column + 2 * padding.y, minHeight);
  // Members of 100 and 60 with a spacing of 20 make a column of 180; in a height of 300 it starts
  // at 60.
  float top = (height - column) / 2;
  for (Object* child : members) {
    Hang(*child, {0, top + child->sizeDelta.y / 2});
    top += child->sizeDelta.y + spacing.y;
  }
  Resize(object(), {width, height});
}

void GridLayout::Describe(Fields& fields) {
  LayoutGroup::Describe(fields);
  // More columns than a screen holds cells would make each too thin to see or to tap.
  fields("columns", columns, Range{1, 64})("cellSize", cellSize);
}

void GridLayout::Arrange() {
  const std::vector<Object*> members = Members();
  const int count = static_cast<int>(members.size());
  const int across = std::max(columns, 1);
  // Rounds the rows up: 7 members in 3 columns take (7 + 2) / 3 = 3.
  const Vec2 cells(across, (count + across - 1) / across);
  const Vec2 gaps = 2.0f * padding + glm::max(cells - 1.0f, 0.0f) * spacing;
  Vec2 cell = cellSize;
  if (cell.x <= 0) cell.x = (object().Size().x - gaps.x) / cells.x;
  const Vec2 size = cells * cell + gaps;
  Resize(object(), size);
  for (int i = 0; i < count; ++i) {
    const Vec2 corner = padding + Vec2(i % across, i / across) * (cell + spacing);
    AnchorAtTop(*members[i], cell);
    // Moves the origin from the left edge to the middle, where Hang counts from.
    Hang(*members[i], corner + cell / 2.0f - Vec2(size.x / 2, 0));
  }
}

}  // namespace engine
