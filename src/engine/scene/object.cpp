/*
 * Works out where scene objects are and keeps their tree and activity flags consistent. Placement
 * is computed on request by walking up `parent_`: the parent's rect gives the anchor, the anchor
 * gives the local position, and matrices chain these into world values. Children are owned through
 * `children_`, while `parent_` is a plain pointer, so both sides of a link must change together. A
 * change of parent or of the active flag ends in `UpdateActivity`, which passes it on to the
 * components.
 */
#include "engine/scene/object.h"

#include <algorithm>

#include "engine/scene/world.h"

namespace engine {

Object& Object::Create(std::string name, Object* parent) {
  const auto object = std::make_shared<Object>();
  object->name = std::move(name);
  TheWorld().Place({object}, parent);
  return *object;
}

// With the anchors apart, the pivot picks the point between them: a parent rect from -50 to 50
// with anchors 0 and 1 gives 0 for pivot 0.5 and -50 for pivot 0.
Vec2 Object::AnchorIn(const Rect& parentRect) const {
  return parentRect.min + parentRect.Size() * glm::mix(anchorMin, anchorMax, pivot);
}

Rect Object::RectIn(const Rect& parentRect) const {
  // A parent 200 wide, anchors 0 and 1 and a `sizeDelta` of -20 give 180; with pivot 0.25 the rect
  // then runs from -45 to 135.
  const Vec2 size = parentRect.Size() * (anchorMax - anchorMin) + sizeDelta;
  return {-size * pivot, size * (1.0f - pivot)};
}

Affine Object::MatrixIn(const Rect& parentRect) const {
  return Affine::Of(AnchorIn(parentRect) + Vec2(anchoredPosition), rotation, Vec2(scale));
}

Vec3 Object::LocalPosition() const { return anchoredPosition + Vec3(AnchorIn(ParentRect()), 0); }

void Object::SetLocalPosition(Vec3 position) {
  anchoredPosition = position - Vec3(AnchorIn(ParentRect()), 0);
}

Affine Object::WorldMatrix() const {
  const Affine local = MatrixIn(ParentRect());
  return parent_ ? parent_->WorldMatrix() * local : local;
}

// The depth is the object's own z; those of its parents are not added.
Vec3 Object::WorldPosition() const { return {WorldMatrix().origin, anchoredPosition.z}; }

void Object::SetWorldPosition(Vec3 position) {
  const Affine space = parent_ ? parent_->WorldMatrix() : Affine{};
  if (space.Invertible()) SetLocalPosition({space.Inverse() * Vec2(position), position.z});
}

float Object::WorldRotation() const { return rotation + (parent_ ? parent_->WorldRotation() : 0); }

void Object::SetWorldRotation(float degrees) {
  rotation = degrees - (parent_ ? parent_->WorldRotation() : 0);
}

Vec2 Object::WorldScale() const {
  return Vec2(scale) * (parent_ ? parent_->WorldScale() : Vec2(1));
}

void Object::SetActive(bool active) {
  active_ = active;
  UpdateActivity();
}

void Object::UpdateActivity() {
  // All flags first, so that every callback sees the tree in its final state.
  std::vector<std::shared_ptr<Component>> changed;
  CollectActivityChanges(changed);
  for (const auto& component : changed) component->Sync();
}

void Object::CollectActivityChanges(std::vector<std::shared_ptr<Component>>& changed) {
  const bool active = active_ && inScene_ && !leaving_ && (!parent_ || parent_->activeInHierarchy_);
  // The flags below depend on this one, so if it stays, the whole subtree stays as it is.
  if (active == activeInHierarchy_) return;
  activeInHierarchy_ = active;
  changed.insert(changed.end(), components_.begin(), components_.end());
  for (const auto& child : children_) child->CollectActivityChanges(changed);
}

void Object::KeepAcrossScenes() {
  // `persistent_` is looked at on roots only, so the object has to become one.
  SetParent(nullptr);
  persistent_ = true;
}

std::vector<std::shared_ptr<Object>>& Object::Siblings() const {
  if (!inScene_ && !parent_) throw std::logic_error(name + " is a template and has no siblings");
  return parent_ ? parent_->children_ : TheWorld().roots_;
}

void Object::SetParent(Object* parent, Keep keep) {
  if (parent == parent_) return;
  if (parent && parent->IsWithin(*this)) throw std::logic_error(Path() + " cannot hold itself");
  // Taken before the move, since world values follow from `parent_`.
  const Vec3 worldPosition = WorldPosition();
  const float worldRotation = WorldRotation();
  const Vec2 worldScale = WorldScale();

  // Keeps the object alive between the two lists, when neither of them owns it.
  const auto self = std::static_pointer_cast<Object>(shared_from_this());
  std::erase(Siblings(), self);
  parent_ = parent;
  Siblings().push_back(self);

  // Size is not kept: with its anchors apart, the object takes on the new parent's extent. Under a
  // parent scaled to nothing the local values stay.
  if (keep == Keep::World && (!parent || parent->WorldMatrix().Invertible())) {
    SetWorldPosition(worldPosition);
    SetWorldRotation(worldRotation);
    // A world scale of 2 under a parent of 4 becomes 0.5.
    scale = {parent ? worldScale / parent->WorldScale() : worldScale, scale.z};
  }
  UpdateActivity();
}

Object* Object::FindChild(std::string_view childName) const {
  for (const auto& child : children_) {
    if (child->name == childName) return child.get();
  }
  return nullptr;
}

Object& Object::Child(std::string_view childName) const {
  if (Object* child = FindChild(childName)) return *child;
  throw std::logic_error(Path() + " has no child " + std::string(childName));
}

std::vector<Object*> Object::Children() const {
  std::vector<Object*> children;
  for (const auto& child : children_) children.push_back(child.get());
  return children;
}

int Object::SiblingIndex() const {
  const auto& siblings = Siblings();
  const auto isThis = [this](const auto& sibling) { return sibling.get() == this; };
  return static_cast<int>(std::ranges::find_if(siblings, isThis) - siblings.begin());
}

void Object::SetSiblingIndex(int index) {
  const auto self = std::static_pointer_cast<Object>(shared_from_this());
  auto& siblings = Siblings();
  std::erase(siblings, self);
  // The clamp counts the list without this object: of four siblings, index 9 becomes 3, the last
  // place, and a negative index becomes 0.
  siblings.insert(siblings.begin() + std::clamp(index, 0, static_cast<int>(siblings.size())), self);
}

bool Object::IsWithin(const Object& ancestorOrSelf) const {
  return this == &ancestorOrSelf || (parent_ && parent_->IsWithin(ancestorOrSelf));
}

std::string Object::Path() const { return parent_ ? parent_->Path() + "/" + name : name; }

// The object it starts from is not tested for being active. A child that is switched off takes its
// whole subtree out.
std::vector<Component*> Object::TreeComponents(bool alsoInactive) const {
  std::vector<Component*> all;
  const auto collect = [&](const Object& object, const auto& recurse) -> void {
    for (const auto& component : object.components_) all.push_back(component.get());
    for (const auto& child : object.children_) {
      if (alsoInactive || child->active_) recurse(*child, recurse);
    }
  };
  collect(*this, collect);
  return all;
}

void Object::Attach(std::shared_ptr<Component> component) {
  component->object_ = this;
  components_.push_back(std::move(component));
}

Component& Object::Add(std::shared_ptr<Component> component) {
  Attach(component);
  Guard(component.get(), [&] { component->OnPlaced(); });
  component->Sync();
  return *component;
}

Component& Object::Add(const std::string& componentName) {
  if (auto component = MakeComponent(componentName)) return Add(std::move(component));
  throw std::logic_error("there is no component named " + componentName);
}

}  // namespace engine
