#pragma once

#include <optional>
#include <string>

#include "engine/ui/image.h"

#include "game/core/engine.h"

namespace TesselUtils {

/// The persistent canvas that covers the screen, and swallows all touches, while scenes change.
///
/// From a transition's start until its scene has loaded, further ones are ignored. One that starts
/// while the last is still fading back takes the fade layer over. Durations are in seconds, half
/// for each fade.
class SceneTransition : public Component {
 public:
  enum class OriginColorToFade { Black, White, Custom };
  friend constexpr std::string_view EnumNames(OriginColorToFade) { return "Black White Custom"; }

  static constexpr const char* kObjectName = "[Scene Transition Controller]";

  /// Made from its resource when there is none.
  static SceneTransition& _instance();
  /// Whether the present scene is being left.
  static bool IsChangingScene();

  void Describe(Fields& fields) override;

  Image& imageForTransition() const;
  /// At once, without a fade.
  void LoadScene(const std::string& nameOfScene);
  /// Without a colour, the fade is white.
  void LoadSceneWithTransition(const std::string& nameOfScene, bool transparent = false,
                               float duration = 1,
                               std::optional<Color> transitionColor = std::nullopt);
  /// For the caller to start as a routine of its own. The transition outlasts that routine.
  Task<> LoadSceneAsyncWithTransition(std::string nameOfScene, float duration = 1,
                                      std::optional<Color> transitionColor = std::nullopt);
  /// Loads, and then fades back.
  Task<> LoadSceneAsync(std::string nameOfScene, float duration = 1);

  Color originColor = kClear;
  OriginColorToFade originColorToFade = OriginColorToFade::Black;
  /// The scene that the last load left.
  std::string previouSceneName;

 protected:
  void OnStart() override;

  /// Whether the fade layer swallows all touches.
  void SetEnabled(bool enabled);
  /// Locks the input and runs `steps`, which must load a scene and end with `FadeBack`, unless a
  /// scene is being left already.
  Routine Begin(Task<> steps);
  Task<> FadeTo(float alpha, float seconds);
  Task<> FadeBack(float seconds);

 private:
  void ResetColor(std::optional<Color> color);
  Task<> FadeAndLoad(std::string nameOfScene, bool transparent, float duration,
                     std::optional<Color> color);
  Task<> FadeAndLoadAsync(std::string nameOfScene, float duration, std::optional<Color> color);

  static inline Static<Ref<SceneTransition>> _internalInstance;
  Routine transition_;
  bool loadAhead_ = false;
};

}  // namespace TesselUtils
