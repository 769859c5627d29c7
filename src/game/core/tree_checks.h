#pragma once

#include <string>
#include <string_view>
#include <type_traits>

#include "game/core/engine.h"

// Rules about the tree that a component stands in, for `Fields::Check`, so that a scene that
// breaks one fails where it is written. Each answers what is wrong, or nothing. `role` says what
// the component takes the object for, as in "where the hint points".

/// `object` carries a `T`; any object will do for `Object`.
template <class T = Object>
std::string CheckCarries(const Object& object, std::string_view role) {
  if constexpr (!std::is_same_v<T, Object>) {
    if (!object.Find<T>()) {
      return object.Path() + " (" + std::string(role) + ") has no " + TypeName(typeid(T));
    }
  }
  return {};
}

/// The child at `index` is there, and carries a `T`.
template <class T = Object>
std::string CheckChild(const Object& parent, int index, std::string_view role) {
  if (index < 0 || index >= parent.ChildCount()) {
    return parent.Path() + " has no child " + std::to_string(index) + " (" + std::string(role) +
           ")";
  }
  return CheckCarries<T>(parent.Child(index), role);
}

/// The child of that name is there, and carries a `T`.
template <class T = Object>
std::string CheckChild(const Object& parent, std::string_view name, std::string_view role) {
  const Object* child = parent.FindChild(name);
  if (!child) {
    return parent.Path() + " has no child " + std::string(name) + " (" + std::string(role) + ")";
  }
  return CheckCarries<T>(*child, role);
}

/// `parent` or an object below it, switched on or off, carries a `T`.
template <class T>
std::string CheckBelow(const Object& parent, std::string_view role) {
  if (parent.FindInChildren<T>(true)) return {};
  return parent.Path() + " has no " + TypeName(typeid(T)) + " on it or below it (" +
         std::string(role) + ")";
}
