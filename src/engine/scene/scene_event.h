#pragma once

#include <string>
#include <vector>

#include "engine/scene/object.h"

namespace engine {

/// A call that a scene binds: `Target:Component.Operation(argument)`.
struct SceneCall {
  Ref<Entity> target;  ///< A component, or an object for SetActive.
  std::string operation;
  std::string argument;
  Ref<Object> objectArgument;
};

/// A field that holds calls bound in a scene. One whose target is destroyed is skipped silently.
class SceneEvent {
 public:
  /// Copies do not keep listeners added by code.
  void AddListener(Callback listener) { listeners_.push_back(std::move(listener)); }
  /// Drops the scene's calls too.
  void RemoveAllListeners() { *this = {}; }
  void operator()() const;

 private:
  friend class Fields;
  std::vector<SceneCall> calls_;
  std::vector<Callback> listeners_;
};

/// What a scene can call on a component.
struct SceneOperation {
  enum class Argument { None, Flag, Whole, Number, Text, Object };
  Argument argument = Argument::None;
  std::function<void(const SceneCall&)> call;
};

/// An empty `call` when the target has no such operation. Every object has SetActive(flag), and
/// every component SetEnabled(flag).
SceneOperation FindOperation(Entity& target, const std::string& name);

}  // namespace engine
