#pragma once

#include "engine/skeleton/animator.h"
#include "engine/ui/aspect_ratio_fitter.h"
#include "game/core/engine.h"

/// Plays the menu's animator only for a child who comes back from a pack.
class SceneLoader : public Component {
 public:
  void Describe(Fields& fields) override { fields("animator", animator); }

  Ref<Animator> animator;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

/// Frees what the scenes before this one had loaded.
class SceneCleanerComponent : public Component {
 protected:
  void OnEnable() override { UnloadUnusedAssets(); }
};

/// Names a fitter and leaves it as the scene set it: the scenery is drawn for the widest screens.
class AspecRatioController : public Component {
 public:
  void Describe(Fields& fields) override { fields("aspectRatioFitter", aspectRatioFitter); }

  Ref<AspectRatioFitter> aspectRatioFitter;
};

struct SceneInformation {
  /// A note from one scene to the next.
  static inline Static<std::optional<std::string>> CrossSceneInformation;
};
