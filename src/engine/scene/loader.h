#pragma once

#include "engine/scene/object.h"

namespace engine {

class Data;

/// Both throw a `ContentError` that names file and line.

/// The top objects of a scene resource, not yet in the world.
std::vector<std::shared_ptr<Object>> BuildScene(const std::string& path);
/// A resource that holds one object. Without a name of its own it is named after the file.
ObjectTemplate LoadTemplate(const std::string& path);

/// Puts trees together outside the world, where no callback runs.
class TreeBuilder {
 public:
  static Object& AddChild(Object& parent) {
    parent.children_.push_back(std::make_shared<Object>());
    parent.children_.back()->parent_ = &parent;
    return *parent.children_.back();
  }
  static void AddComponent(Object& object, std::shared_ptr<Component> component) {
    object.Attach(std::move(component));
  }
  static std::vector<std::shared_ptr<Object>> TakeChildren(Object& parent) {
    for (const auto& child : parent.children_) child->parent_ = nullptr;
    return std::exchange(parent.children_, {});
  }
};

/// A component that knows how big its object is and where it was drawn, for scenes that do not say.
class NaturallyShaped {
 public:
  struct Shape {
    Vec2 size;
    Vec2 pivot;
    Vec2 position;
  };
  virtual std::optional<Shape> NaturalShape() const = 0;

 protected:
  ~NaturallyShaped() = default;
};

}  // namespace engine
