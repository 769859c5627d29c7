#pragma once

#include <optional>
#include <string>

#include "engine/ui/image.h"

#include "game/core/engine.h"

namespace TesselUtils {

/// The persistent canvas that covers the screen, and swallows all touches, while scenes change.
///
/// Every change of scene goes through it, and it alone decides whether one may begin: none may
/// while the present scene is being left (`IsChangingScene`). A refused change does nothing at
/// all, and answers false; a way out that changes something else as well (the return flag, the
/// next pack) does that only once its change was accepted. Durations are in seconds, half for
/// each fade.
class SceneTransition : public Component {
 public:
  enum class OriginColorToFade { Black, White, Custom };
  friend constexpr std::string_view EnumNames(OriginColorToFade) { return "Black White Custom"; }

  static constexpr const char* kObjectName = "[Scene Transition Controller]";

  /// Made from its resource when there is none.
  static SceneTransition& _instance();
  /// Whether the present scene is being left: from the moment a change is accepted until the
  /// scene that it asked for has replaced this one. That spans the fade to cover, a preload, and
  /// the frame in which a load was asked for, also one asked for without a fade. The settle and
  /// the fade back that follow belong to the new scene: a change asked for then is accepted, and
  /// takes the fade layer over, which stays locked. Meanwhile no input reaches the scene: the fade
  /// layer takes the touches, and the back key is held back.
  static bool IsChangingScene();

  void Describe(Fields& fields) override;

  Image& imageForTransition() const;

  // Each of these is refused while a scene is being left.

  /// At once, without a fade.
  bool LoadScene(const std::string& nameOfScene);
  /// Without a colour, the fade is white.
  bool LoadSceneWithTransition(const std::string& nameOfScene, bool transparent = false,
                               float duration = 1,
                               std::optional<Color> transitionColor = std::nullopt);
  /// For the caller to start as a routine of its own. The transition outlasts that routine.
  Task<> LoadSceneAsyncWithTransition(std::string nameOfScene, float duration = 1,
                                      std::optional<Color> transitionColor = std::nullopt);
  /// Loads behind the layer as it is, and then fades back.
  Task<> LoadSceneAsync(std::string nameOfScene, float duration = 1);

  Color originColor = kClear;
  OriginColorToFade originColorToFade = OriginColorToFade::Black;
  /// The scene that the last load left.
  std::string previouSceneName;

 protected:
  void OnStart() override;

  /// Whether the fade layer swallows all touches.
  void SetEnabled(bool enabled);
  /// The one way in for a fading change: unless a scene is being left already, locks the input and
  /// runs `steps`, which must `Load` a scene and end with `FadeBack`. False when refused.
  bool Begin(Task<> steps);
  /// Asks for the scene. Only for the steps of a change that was accepted.
  void Load(const std::string& nameOfScene);
  Task<> FadeTo(float alpha, float seconds);
  Task<> FadeBack(float seconds);
  /// Once the scene asked for by a `Load` that began after `before` scenes had been entered has
  /// come, or been refused, and while the layer covers the screen: nothing more when that scene is
  /// there and takes touches. Otherwise the content that made it cannot be used: `LetGo` says which
  /// scene stands in for it, and that is loaded instead.
  Task<> Settle(std::string nameOfScene, int before);
  /// Lets go of the content that made a scene that was refused or takes no touch, and names the
  /// scene to go to instead; empty to stay in the present one.
  virtual Task<std::string> LetGo(std::string refusedScene);
  /// A scene that takes touches has come.
  virtual void Entered(const std::string& /*nameOfScene*/) {}
  /// Whether the present scene is what `before` was followed by, and takes touches.
  static bool Came(int before);

 private:
  void ResetColor(std::optional<Color> color);
  Task<> FadeAndLoad(std::string nameOfScene, bool transparent, float duration,
                     std::optional<Color> color);
  Task<> FadeAndLoadAsync(std::string nameOfScene, float duration, std::optional<Color> color);
  Task<> LoadAndFadeBack(std::string nameOfScene, float duration);

  static inline Static<Ref<SceneTransition>> _internalInstance;
  Routine transition_;
  bool loadAhead_ = false;
};

}  // namespace TesselUtils
