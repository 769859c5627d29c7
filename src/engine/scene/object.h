#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/base/math.h"
#include "engine/scene/component.h"

namespace engine {

/// A class's name as the source spells it.
std::string TypeName(const std::type_info& type);

/// A node of a scene: a place, a rect, components and children. Nothing about its place is cached,
/// so every answer is up to date.
class Object final : public Entity {
 public:
  /// A new active object in the scene, or under `parent`.
  static Object& Create(std::string name, Object* parent = nullptr);

  std::string name;
  /// From its anchor to its pivot, in the parent's units.
  Vec3 anchoredPosition{0};
  /// Degrees, counter-clockwise.
  float rotation = 0;
  Vec3 scale{1};
  /// Its size less the distance between its anchors; with both on one spot, just its size.
  Vec2 sizeDelta{0};
  /// Fractions of its own rect, from the lower left.
  Vec2 pivot{0.5f};
  /// Fractions of the parent's rect.
  Vec2 anchorMin{0.5f};
  Vec2 anchorMax{0.5f};

  /// Its rect around its pivot, in its own units.
  Rect LocalRect() const { return RectIn(ParentRect()); }
  Vec2 Size() const { return LocalRect().Size(); }
  /// From the parent's pivot.
  Vec3 LocalPosition() const;
  void SetLocalPosition(Vec3 position);
  Vec3 WorldPosition() const;
  /// Does nothing while a parent is scaled to nothing.
  void SetWorldPosition(Vec3 position);
  float WorldRotation() const;
  void SetWorldRotation(float degrees);
  Vec2 WorldScale() const;
  Affine WorldMatrix() const;
  /// For walks down the tree, which know the parent's rect already.
  Rect RectIn(const Rect& parentRect) const;
  Affine MatrixIn(const Rect& parentRect) const;

  bool ActiveSelf() const { return active_; }
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);
  /// Takes it out of its parent, if it has one, and lets it survive scene loads.
  void KeepAcrossScenes();

  enum class Keep { World, Local };
  Object* Parent() const { return parent_; }
  /// Makes it the last child, unless it is a child of `parent` already. None means the scene
  /// itself.
  void SetParent(Object* parent, Keep keep = Keep::World);
  int ChildCount() const { return static_cast<int>(children_.size()); }
  Object& Child(int index) const { return *children_.at(index); }
  /// Throws when no direct child has the name.
  Object& Child(std::string_view childName) const;
  Object* FindChild(std::string_view childName) const;
  /// A list of its own, so the tree may change while it is walked.
  std::vector<Object*> Children() const;
  int SiblingIndex() const;
  /// Later siblings are drawn on top. An index beyond the end means the last place.
  void SetSiblingIndex(int index);
  bool IsWithin(const Object& ancestorOrSelf) const;
  /// "Canvas/Closet/Place0", for messages.
  std::string Path() const;

  const std::vector<std::shared_ptr<Component>>& Components() const { return components_; }
  /// `T` may be a base class or an interface.
  template <class T>
  T* Find() const {
    for (const auto& component : components_) {
      if (auto* found = dynamic_cast<T*>(component.get())) return found;
    }
    return nullptr;
  }
  /// Throws when there is none.
  template <class T>
  T& Get() const {
    if (T* found = Find<T>()) return *found;
    throw std::logic_error(Path() + " has no " + TypeName(typeid(T)));
  }
  template <class T>
  T* FindInParents() const {
    T* found = Find<T>();
    return found || !parent_ ? found : parent_->FindInParents<T>();
  }
  /// Its own and its descendants', in tree order. Children that are switched off are passed over
  /// unless `alsoInactive`.
  template <class T>
  std::vector<T*> FindAllInChildren(bool alsoInactive = false) const {
    std::vector<T*> all;
    for (Component* component : TreeComponents(alsoInactive)) {
      if (auto* found = dynamic_cast<T*>(component)) all.push_back(found);
    }
    return all;
  }
  template <class T>
  T* FindInChildren(bool alsoInactive = false) const {
    const auto all = FindAllInChildren<T>(alsoInactive);
    return all.empty() ? nullptr : all.front();
  }

  /// On an active object the component is created and enabled inside this call.
  template <class T>
  T& Add() {
    return static_cast<T&>(Add(std::shared_ptr<Component>(new T)));
  }
  Component& Add(std::shared_ptr<Component> component);
  /// By its registered name; throws when there is no such component.
  Component& Add(const std::string& componentName);
  template <class T>
  T& FindOrAdd() {
    T* found = Find<T>();
    return found ? *found : Add<T>();
  }

 private:
  friend class World;
  friend class TreeBuilder;

  Rect ParentRect() const { return parent_ ? parent_->LocalRect() : Rect{}; }
  Vec2 AnchorIn(const Rect& parentRect) const;
  std::vector<Component*> TreeComponents(bool alsoInactive) const;
  std::vector<std::shared_ptr<Object>>& Siblings() const;
  void Attach(std::shared_ptr<Component> component);
  void UpdateActivity();
  void CollectActivityChanges(std::vector<std::shared_ptr<Component>>& changed);

  Object* parent_ = nullptr;
  std::vector<std::shared_ptr<Object>> children_;
  std::vector<std::shared_ptr<Component>> components_;
  bool active_ = true;
  bool activeInHierarchy_ = false;
  bool inScene_ = false;  ///< False throughout a template that was loaded as a resource.
  bool persistent_ = false;
  bool leaving_ = false;
};

/// A tree outside every scene, there to be copied. It lives as long as somebody holds it.
using ObjectTemplate = std::shared_ptr<const Object>;

/// Copies a tree into the scene, or under `parent`, with its local placement and its own active
/// flag. References into the tree point into the copy; all others are kept.
Object& Instantiate(const Object& original, Object* parent = nullptr);
/// Copies the component's object, and gives the copy's component.
template <std::derived_from<Component> T>
T& Instantiate(const T& original, Object* parent = nullptr) {
  return Instantiate(original.object(), parent).template Get<T>();
}

/// Takes effect at the end of the frame, or when the delay has passed. None is ignored.
void Destroy(Entity* entity, float delaySeconds = 0);
inline void Destroy(Entity& entity, float delaySeconds = 0) { Destroy(&entity, delaySeconds); }

/// Look-ups see active objects only, in tree order.
Object* FindObject(std::string_view name);
std::vector<Component*> ActiveComponents();
template <class T>
std::vector<T*> FindAllInScene() {
  std::vector<T*> all;
  for (Component* component : ActiveComponents()) {
    if (auto* found = dynamic_cast<T*>(component)) all.push_back(found);
  }
  return all;
}
template <class T>
T* FindInScene() {
  const auto all = FindAllInScene<T>();
  return all.empty() ? nullptr : all.front();
}

/// Replaces the scene with the resource "scenes/<name>" after this frame. A scene that cannot be
/// built is logged, and the present one stays.
void RequestScene(const std::string& name);
/// True from a request until the end of its frame.
bool SceneRequested();
/// Whether the last scene that could not be built failed through no fault of its content
/// (`IsPassing`); false after one that was built.
bool SceneRefusalPassing();
const std::string& ActiveSceneName();

}  // namespace engine
