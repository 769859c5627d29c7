/*
 * Registers component classes by name and runs each component's lifecycle. LUMO_COMPONENT fills
 * one registry with a factory and a name per class, which loading and copying use to make
 * components and to name them. Sync is the single place that compares a component's flags with the
 * callbacks already made, so whatever changes a flag has to call it afterwards.
 */
#include "engine/scene/component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeindex>
#include <unordered_map>

#include "engine/async/scheduler.h"
#include "engine/base/log.h"
#include "engine/scene/world.h"

namespace engine {
namespace {

struct Registry {
  std::unordered_map<std::string, ComponentFactory> factories;
  std::unordered_map<std::type_index, std::string> names;
};

// Built on first use, because registrations run during static initialisation, whose order across
// source files is not fixed.
Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

}  // namespace

std::string TypeName(const std::type_info& type) {
  // The demangled name is allocated with malloc, hence the deleter `std::free`.
  const std::unique_ptr<char, void (*)(void*)> name(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, nullptr), std::free);
  return name ? name.get() : type.name();
}

DeadReference::DeadReference(const std::type_info& type)
    : std::logic_error("used a missing or destroyed " + TypeName(type)) {}

void ReportFailure(const Component* owner) {
  const std::string where = owner ? ComponentName(*owner) + ": " : "";
  try {
    // Rethrows the exception being handled, so this must be called from inside a catch block;
    // elsewhere it would end the program.
    throw;
  } catch (const DeadReference& failure) {
    if (!owner || !owner->OutlivedItsScene()) LogError(where + failure.what());
  } catch (const std::exception& failure) {
    LogError(where + failure.what());
  }
}

bool RegisterComponent(const char* name, const std::type_info& type, ComponentFactory make) {
  TheRegistry().names.emplace(type, name);
  if (!TheRegistry().factories.emplace(name, make).second) {
    throw std::logic_error(std::string("two components are named ") + name);
  }
  return true;
}

std::shared_ptr<Component> MakeComponent(const std::string& name) {
  const auto found = TheRegistry().factories.find(name);
  return found == TheRegistry().factories.end() ? nullptr : found->second();
}

std::string ComponentName(const Component& component) {
  const auto found = TheRegistry().names.find(typeid(component));
  return found == TheRegistry().names.end() ? TypeName(typeid(component)) : found->second;
}

Object& Component::object() const {
  if (!object_) throw DeadReference(typeid(Object));
  return static_cast<Object&>(*object_);
}

void Component::SetEnabled(bool enabled) {
  enabled_ = enabled;
  Sync();
}

bool Component::OutlivedItsScene() const {
  return !Alive() && destroyedInScene_ < TheWorld().SceneCount();
}

Routine Component::Spawn(Task<> task) {
  return TheScheduler().Start(std::move(task), Held(), false);
}

Routine Component::StartRoutine(Task<> task) {
  // An empty Routine comes back when the component is leaving or its object is inactive.
  if (leaving_ || !object().ActiveInHierarchy()) return {};
  hasTiedRoutines_ = true;
  return TheScheduler().Start(std::move(task), Held(), true);
}

void Component::Sync() {
  // A lambda, not a value, because OnCreate may change the flags; each later test reads them
  // afresh.
  const auto active = [this] { return !leaving_ && object_ && object().ActiveInHierarchy(); };
  if (active() && !created_) {
    // Set before OnCreate, so that a nested Sync cannot create the component twice.
    created_ = true;
    TheWorld().Enlist(*this);
    Guard(this, [this] { OnCreate(); });
  }
  // Tests activity without `enabled_`: disabling a component leaves its tied routines running.
  if (!active() && std::exchange(hasTiedRoutines_, false)) TheScheduler().StopTiedTo(*this);
  if (running_ == (active() && enabled_)) return;
  running_ = !running_;
  if (running_) return Guard(this, [this] { OnEnable(); });
  for (const auto& unsubscribe : std::exchange(unsubscribe_, {})) unsubscribe();
  Guard(this, [this] { OnDisable(); });
}

}  // namespace engine
