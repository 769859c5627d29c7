#pragma once

#include <concepts>
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <typeinfo>

namespace engine {

/// An object or a component. Its memory may outlast its destruction, while a routine or a callback
/// still holds it.
class Entity : public std::enable_shared_from_this<Entity> {
 public:
  Entity() = default;
  Entity(const Entity&) = delete;
  Entity& operator=(const Entity&) = delete;
  virtual ~Entity() = default;

  bool Alive() const { return !destroyed_; }

 private:
  friend class World;
  bool destroyed_ = false;
};

class DeadReference : public std::logic_error {
 public:
  explicit DeadReference(const std::type_info& type);
};

/// A weak reference: false once its target is destroyed, and then using it throws.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : target_(target) {
    if (target_) weak_ = target_->weak_from_this();
  }
  Ref(T& target) : Ref(&target) {}
  template <class Other>
  requires std::convertible_to<Other*, T*> Ref(const Ref<Other>& other)
      : weak_(other.weak_), target_(other.target_) {}

  explicit operator bool() const { return !weak_.expired() && target_->Alive(); }
  /// None when dead. Not to be kept beyond the running call.
  T* Get() const { return *this ? static_cast<T*>(target_) : nullptr; }
  T* operator->() const { return &**this; }
  T& operator*() const {
    if (!*this) throw DeadReference(typeid(T));
    return static_cast<T&>(*target_);
  }

  /// By identity, which a destroyed target keeps.
  bool operator==(const Ref& other) const { return !(*this < other) && !(other < *this); }
  bool operator<(const Ref& other) const { return weak_.owner_before(other.weak_); }

 private:
  template <class>
  friend class Ref;
  friend class Fields;

  std::weak_ptr<Entity> weak_;
  Entity* target_ = nullptr;
};

}  // namespace engine
