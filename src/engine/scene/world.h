#pragma once

#include <optional>

#include "engine/scene/object.h"

namespace engine {

/// The objects of the present scene and those kept across scenes. The app steps it.
class World {
 public:
  const std::vector<std::shared_ptr<Object>>& Roots() const { return roots_; }
  const std::string& SceneName() const { return sceneName_; }
  /// How many scenes have been entered.
  int SceneCount() const { return sceneCount_; }

  /// Brings new trees into the scene, or under `parent`, and creates what is active in them.
  void Place(const std::vector<std::shared_ptr<Object>>& trees, Object* parent);

  void CallFirstFrames();
  void CallUpdates();
  void CallAnimations();
  void CallLayouts();
  void CallBackground(bool isPause);
  void DestroyDelayed() { DestroyDue(true); }
  void DestroyRequested() { DestroyDue(false); }
  /// Carries out a pending request. True when the scene has changed.
  bool SwitchScene();
  /// Destroys everything, the persistent objects included.
  void Clear() { DestroyRoots(true); }

 private:
  friend class Component;
  friend class Object;
  friend void Destroy(Entity*, float);
  friend void RequestScene(const std::string&);
  friend bool SceneRequested();
  friend bool SceneRefusalPassing();

  struct Doomed {
    Ref<Entity> entity;
    bool delayed;
    double time;
  };

  void Enlist(Component& component) { created_.push_back(component.Held()); }
  template <class Call>
  void CallRunning(Call call);
  void DestroyDue(bool delayed);
  void DestroyRoots(bool alsoPersistent);
  void DestroyTrees(const std::vector<std::shared_ptr<Object>>& trees);
  void DestroyComponent(const std::shared_ptr<Component>& component);
  void Bury(Component& component);
  void Bury(Object& object);

  std::vector<std::shared_ptr<Object>> roots_;
  std::vector<std::shared_ptr<Component>> created_;  ///< In the order of their creation.
  std::vector<Doomed> doomed_;
  std::optional<std::string> requestedScene_;
  std::string sceneName_;
  int sceneCount_ = 0;
  bool refusalPassing_ = false;
};

World& TheWorld();

}  // namespace engine
