/*
 * Raises scene events: the calls bound in the scene run first, then the listeners added by code,
 * and operations are found by name through the component's own `Describe`.
 */
#include "engine/scene/scene_event.h"

#include "engine/scene/fields.h"

namespace engine {

SceneOperation FindOperation(Entity& target, const std::string& name) {
  Fields finder(name);
  if (auto* component = dynamic_cast<Component*>(&target)) {
    finder.Operation("SetEnabled", component, &Component::SetEnabled);
    component->Describe(finder);
  } else {
    finder.Operation("SetActive", static_cast<Object*>(&target), &Object::SetActive);
  }
  return finder.FoundOperation();
}

void SceneEvent::operator()() const {
  // Works on a copy, so that a call may change this event while the rest still run.
  const SceneEvent raised = *this;
  for (const SceneCall& call : raised.calls_) {
    if (!call.target) continue;
    Guard(dynamic_cast<Component*>(call.target.Get()),
          [&] { FindOperation(*call.target, call.operation).call(call); });
  }
  for (const Callback& listener : raised.listeners_) listener();
}

}  // namespace engine
