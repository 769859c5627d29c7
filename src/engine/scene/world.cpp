/*
 * Holds the live scene and steps it: trees enter through `Place`, their components are called in
 * turn from `created_`, and they leave through `DestroyTrees`. `Destroy` and `RequestScene` only
 * note a wish, which `DestroyDue` and `SwitchScene` carry out later. Entering and leaving go in
 * rounds over whole groups of trees, so that callbacks can reach the other trees. Memory may
 * outlive destruction, so burying marks entities as destroyed and takes the tree apart.
 */
#include "engine/scene/world.h"

#include <algorithm>

#include "engine/assets/asset.h"
#include "engine/base/frame.h"
#include "engine/base/log.h"
#include "engine/scene/loader.h"

namespace engine {
namespace {

// Tests an object before its children, and passes over everything below an inactive one.
Object* FindActive(Object& object, std::string_view name) {
  if (!object.ActiveInHierarchy()) return nullptr;
  if (object.name == name) return &object;
  for (int i = 0; i < object.ChildCount(); ++i) {
    if (Object* found = FindActive(object.Child(i), name)) return found;
  }
  return nullptr;
}

}  // namespace

void World::Place(const std::vector<std::shared_ptr<Object>>& trees, Object* parent) {
  const auto enter = [](Object& object, const auto& recurse) -> void {
    object.inScene_ = true;
    for (const auto& child : object.children_) recurse(*child, recurse);
  };
  for (const auto& tree : trees) {
    enter(*tree, enter);
    // `Siblings` reads `parent_`, so the parent must be set first.
    tree->parent_ = parent;
    tree->Siblings().push_back(tree);
  }
  for (const auto& tree : trees) {
    // Components of inactive objects are told too, and all of them before the first is synced.
    for (Component* each : tree->TreeComponents(true)) Guard(each, [&] { each->OnPlaced(); });
  }
  std::vector<std::shared_ptr<Component>> activated;
  for (const auto& tree : trees) tree->CollectActivityChanges(activated);
  for (const auto& component : activated) component->Sync();
}

template <class Call>
void World::CallRunning(Call call) {
  // By index: a call may create further components.
  for (std::size_t i = 0; i < created_.size(); ++i) {
    Component& component = *created_[i];
    // Tested when its turn comes, so a component that an earlier call stopped is passed over.
    if (component.running_) Guard(&component, [&] { call(component); });
  }
}

void World::CallFirstFrames() {
  // Passes repeat until one starts nothing. If the sixth component enables the first, the second
  // pass starts that one and the third ends the loop.
  for (bool again = true; std::exchange(again, false);) {
    CallRunning([&again](Component& component) {
      if (std::exchange(component.started_, true)) return;
      again = true;  // It may enable a component that this pass has left behind.
      component.OnStart();
    });
  }
}

void World::CallUpdates() {
  CallRunning([](Component& component) {
    // One that began running after the first frames were called waits for its `OnStart`.
    if (component.started_) component.OnUpdate();
  });
}

void World::CallAnimations() {
  CallRunning([seconds = FrameTime()](Component& component) { component.OnAnimate(seconds); });
}

void World::CallLayouts() {
  CallRunning([](Component& component) { component.OnLayout(); });
}

void World::CallBackground(bool isPause) {
  CallRunning([isPause](Component& component) { component.OnBackground(isPause); });
}

void World::DestroyDue(bool delayed) {
  const auto isDue = [delayed](const Doomed& doomed) {
    return doomed.delayed == delayed && doomed.time <= PlayTime() + 1e-5;
  };
  // Searches afresh each time, since a callback may add to `doomed_` and so invalidate the
  // iterator.
  for (auto due = std::ranges::find_if(doomed_, isDue); due != doomed_.end();
       due = std::ranges::find_if(doomed_, isDue)) {
    const Ref<Entity> entity = due->entity;
    doomed_.erase(due);
    // An entity doomed twice, or already gone with its tree, is dropped here.
    if (!entity) continue;
    // Keeps the memory until this round is over, after the tree has let go of it.
    const auto held = entity->shared_from_this();
    if (const auto object = std::dynamic_pointer_cast<Object>(held)) {
      DestroyTrees({object});
    } else {
      DestroyComponent(std::static_pointer_cast<Component>(held));
    }
  }
  std::erase_if(created_, [](const auto& component) { return !component->Alive(); });
}

void World::DestroyTrees(const std::vector<std::shared_ptr<Object>>& trees) {
  // Three rounds, so that whoever is disabled or destroyed can still reach the others.
  for (const auto& tree : trees) {
    tree->leaving_ = true;
    tree->UpdateActivity();
  }
  for (const auto& tree : trees) {
    for (Component* each : tree->TreeComponents(true)) {
      each->leaving_ = true;
      if (each->created_) Guard(each, [&] { each->OnDestroy(); });
    }
  }
  for (const auto& tree : trees) {
    // Must come before `Bury`, which clears the `parent_` that `Siblings` needs.
    std::erase(tree->Siblings(), tree);
    Bury(*tree);
  }
}

void World::DestroyComponent(const std::shared_ptr<Component>& component) {
  component->leaving_ = true;
  component->Sync();
  if (component->created_) Guard(component.get(), [&] { component->OnDestroy(); });
  std::erase(component->object().components_, component);
  Bury(*component);
}

void World::Bury(Component& component) {
  component.destroyed_ = true;
  // A scene switch counts up only after its destruction, so this is the number of the scene being
  // left.
  component.destroyedInScene_ = sceneCount_;
}

void World::Bury(Object& object) {
  object.destroyed_ = true;
  object.parent_ = nullptr;
  for (const auto& component : std::exchange(object.components_, {})) Bury(*component);
  for (const auto& child : std::exchange(object.children_, {})) Bury(*child);
}

void World::DestroyRoots(bool alsoPersistent) {
  // In rounds, since a last callback may still make an object.
  while (true) {
    std::vector<std::shared_ptr<Object>> leaving;
    for (const auto& root : roots_) {
      if (alsoPersistent || !root->persistent_) leaving.push_back(root);
    }
    if (leaving.empty()) break;
    DestroyTrees(leaving);
  }
  // Carries out what the last callbacks asked for, and clears the dead out of `created_`.
  DestroyRequested();
}

bool World::SwitchScene() {
  if (!requestedScene_) return false;
  // Cleared before anything runs, so a failed request is not repeated and one made by a callback
  // below waits for the next switch.
  const std::string name = *std::exchange(requestedScene_, std::nullopt);
  std::vector<std::shared_ptr<Object>> trees;
  try {
    // Built before anything is destroyed, so that a failure leaves the present scene whole.
    trees = BuildScene("scenes/" + name);
  } catch (const std::exception& failure) {
    LogError(failure.what());
    refusalPassing_ = IsPassing(failure);
    return false;
  }
  refusalPassing_ = false;
  DestroyRoots(false);
  ++sceneCount_;
  // Last callbacks of the old scene still see its name; those from `Place` see the new one.
  sceneName_ = name;
  Place(trees, nullptr);
  return true;
}

void Destroy(Entity* entity, float delaySeconds) {
  if (!entity) return;
  // A delay of zero or less puts the entity among those that `DestroyRequested` takes.
  TheWorld().doomed_.push_back({entity, delaySeconds > 0, PlayTime() + delaySeconds});
}

Object* FindObject(std::string_view name) {
  for (const auto& root : TheWorld().Roots()) {
    if (Object* found = FindActive(*root, name)) return found;
  }
  return nullptr;
}

std::vector<Component*> ActiveComponents() {
  std::vector<Component*> all;
  for (const auto& root : TheWorld().Roots()) {
    // The root needs its own test, since the search below it tests only children.
    if (!root->ActiveInHierarchy()) continue;
    const auto components = root->FindAllInChildren<Component>();
    all.insert(all.end(), components.begin(), components.end());
  }
  return all;
}

void RequestScene(const std::string& name) { TheWorld().requestedScene_ = name; }
bool SceneRequested() { return TheWorld().requestedScene_.has_value(); }
bool SceneRefusalPassing() { return TheWorld().refusalPassing_; }
const std::string& ActiveSceneName() { return TheWorld().SceneName(); }

}  // namespace engine
