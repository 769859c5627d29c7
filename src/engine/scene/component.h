#pragma once

#include <string>
#include <vector>

#include "engine/async/waits.h"
#include "engine/scene/event.h"
#include "engine/scene/ref.h"

namespace engine {

class Fields;
class Object;
class Visual;

/// A piece of behaviour on an object. See docs/engine.md for the order of its callbacks.
class Component : public Entity {
 public:
  /// Names the fields that scenes set and copies keep, and the operations that scenes can call.
  virtual void Describe(Fields&) {}

  /// Still answers after the component alone was destroyed; throws once the object is gone.
  Object& object() const;
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  /// Enabled, on an object that is active in the hierarchy.
  bool Running() const { return running_; }
  /// Destroyed, and the scene that this happened in has been left.
  bool OutlivedItsScene() const;

  /// Fire and forget: runs on, whatever happens to this component, which it keeps in memory.
  Routine Spawn(Task<> task);
  /// Stops when this component is destroyed or its object deactivated, and does not start then.
  Routine StartRoutine(Task<> task);

  /// Makes a callback that keeps this component in memory.
  template <class Code>
  Bound<Code> Bind(Code code) {
    return {Held(), std::move(code)};
  }

  /// Subscribes a method or a lambda until this component is disabled.
  template <class... Args, class Owner, class Code>
  static void Listen(Event<Args...>& event, Owner* owner, Code code) {
    Listener<Args...> listener(owner, std::move(code));
    event += listener;
    static_cast<Component*>(owner)->unsubscribe_.push_back(
        [&event, listener] { event -= listener; });
  }

  /// A strong hold on this component's memory. It does not put off its destruction.
  template <class Self = Component>
  std::shared_ptr<Self> Held() {
    return std::static_pointer_cast<Self>(shared_from_this());
  }

  /// Spares the view a cast for every component in every frame.
  virtual Visual* AsVisual() { return nullptr; }

 protected:
  /// In a scene, with its fields set, active or not, before anything in its tree is created. For
  /// engine components that others rely on from their first callback.
  virtual void OnPlaced() {}
  virtual void OnCreate() {}
  virtual void OnEnable() {}
  /// Its first frame.
  virtual void OnStart() {}
  virtual void OnUpdate() {}
  /// After the tweens: skeletons, animators and particles.
  virtual void OnAnimate(float /*seconds*/) {}
  /// Just before the frame is drawn.
  virtual void OnLayout() {}
  virtual void OnBackground(bool /*isPause*/) {}
  virtual void OnDisable() {}
  /// Only after `OnCreate`.
  virtual void OnDestroy() {}

 private:
  friend class Object;
  friend class World;
  /// Brings the callbacks up to date with the flags.
  void Sync();

  Ref<Entity> object_;
  std::vector<std::function<void()>> unsubscribe_;
  int destroyedInScene_ = 0;
  bool enabled_ = true;
  bool created_ = false;
  bool started_ = false;
  bool running_ = false;
  bool leaving_ = false;
  bool hasTiedRoutines_ = false;
};

using ComponentFactory = std::shared_ptr<Component> (*)();
bool RegisterComponent(const char* name, const std::type_info& type, ComponentFactory make);
/// None for a name that no component has.
std::shared_ptr<Component> MakeComponent(const std::string& name);
/// Its registered name; for a class that is not registered, the compiler's.
std::string ComponentName(const Component& component);

/// Makes a class known to scenes and copies. Goes in its .cpp, in its own namespace.
#define LUMO_COMPONENT(Class)                                                          \
  [[maybe_unused]] static const bool k##Class##Registered = engine::RegisterComponent( \
      #Class, typeid(Class), []() -> std::shared_ptr<engine::Component> {              \
        return std::shared_ptr<engine::Component>(new Class);                          \
      })

}  // namespace engine
