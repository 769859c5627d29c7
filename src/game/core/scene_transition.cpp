/*
 * Changes scenes behind an image that fades in over the old scene and out over the new one. The
 * calls with a fade go through Begin, while LoadScene requests the scene at once. loadAhead_ is
 * true from Begin until Load, and IsChangingScene refuses a second change for that time; a change
 * asked for during the fade back may replace it. Settle deals with a scene that did not come.
 */
#include "game/core/scene_transition.h"

#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/pointer.h"
#include "game/core/tree_checks.h"

namespace TesselUtils {

LUMO_COMPONENT(SceneTransition);

SceneTransition& SceneTransition::_instance() {
  if (!*_internalInstance) {
    Object& made = Instantiate(*LoadTemplate("SceneTransitionCanvas"));
    made.name = kObjectName;
    // Set here as well as in OnStart, so that a call made before the new object starts does not
    // create another.
    _internalInstance = made.Get<SceneTransition>();
  }
  return **_internalInstance;
}

bool SceneTransition::IsChangingScene() {
  // Reads the reference directly, since _instance() would create a transition object just to
  // answer the question.
  const SceneTransition* live = _internalInstance->Get();
  return SceneRequested() || (live && live->loadAhead_ && live->transition_.Running());
}

void SceneTransition::Describe(Fields& fields) {
  fields("originColor", originColor)("originColorToFade", originColorToFade);
  fields.Check([this] { return CheckChild<Image>(object(), "Image", "the fade layer"); });
}

void SceneTransition::OnStart() {
  constexpr int kAboveEveryCanvas = 9999;
  _internalInstance = this;
  object().Get<Canvas>().sortingOrder = kAboveEveryCanvas;
  object().KeepAcrossScenes();
  previouSceneName = ActiveSceneName();
  // One that was made on demand is fading already, in the colour that was asked for.
  if (transition_.Running()) return;
  if (originColorToFade == OriginColorToFade::Custom) {
    imageForTransition().color = originColor;
  } else {
    ResetColor(originColorToFade == OriginColorToFade::White ? kWhite : kBlack);
  }
}

Image& SceneTransition::imageForTransition() const { return object().Child("Image").Get<Image>(); }

void SceneTransition::SetEnabled(bool enabled) { imageForTransition().takesTouches = enabled; }

void SceneTransition::ResetColor(std::optional<Color> color) {
  imageForTransition().color = Color(Vec3(color.value_or(kWhite)), 0);
}

bool SceneTransition::LoadScene(const std::string& nameOfScene) {
  if (IsChangingScene()) return false;
  Load(nameOfScene);
  return true;
}

void SceneTransition::Load(const std::string& nameOfScene) {
  previouSceneName = ActiveSceneName();
  RequestScene(nameOfScene);
  loadAhead_ = false;
}

bool SceneTransition::LoadSceneWithTransition(const std::string& nameOfScene, bool transparent,
                                              float duration,
                                              std::optional<Color> transitionColor) {
  return Begin(FadeAndLoad(nameOfScene, transparent, duration, transitionColor));
}

Task<> SceneTransition::LoadSceneAsyncWithTransition(std::string nameOfScene, float duration,
                                                     std::optional<Color> transitionColor) {
  if (!Begin(FadeAndLoadAsync(nameOfScene, duration, transitionColor))) co_return;
  // The handle is copied because a later Begin, possible during the fade back, puts another
  // routine into transition_.
  const Routine transition = transition_;
  co_await transition;
}

Task<> SceneTransition::LoadSceneAsync(std::string nameOfScene, float duration) {
  if (!Begin(LoadAndFadeBack(nameOfScene, duration))) co_return;
  const Routine transition = transition_;
  co_await transition;
}

Task<> SceneTransition::LoadAndFadeBack(std::string nameOfScene, float duration) {
  SetEnabled(true);
  const int before = TheWorld().SceneCount();
  Load(nameOfScene);
  while (SceneRequested()) co_await NextFrame();
  co_await Settle(nameOfScene, before);
  Log("fading out white");
  co_await FadeBack(duration / 2);
  Log("faded out");
}

bool SceneTransition::Begin(Task<> steps) {
  if (IsChangingScene()) return false;
  // A fade back left running would switch the touches off in the middle of the new change.
  transition_.Stop();
  KillTweens(imageForTransition());
  SetEnabled(true);
  // Has to be set before the start: LoadAndFadeBack reaches Load, which clears it, without waiting
  // for anything first.
  loadAhead_ = true;
  transition_ = StartRoutine(std::move(steps));
  return true;
}

Task<> SceneTransition::FadeTo(float alpha, float seconds) {
  const Tween fade = TweenAlpha(imageForTransition(), alpha, seconds);
  co_await fade;
}

Task<> SceneTransition::FadeBack(float seconds) {
  co_await FadeTo(0, seconds);
  SetEnabled(false);
}

Task<> SceneTransition::FadeAndLoad(std::string nameOfScene, bool transparent, float duration,
                                    std::optional<Color> color) {
  previouSceneName = ActiveSceneName();
  ResetColor(color);
  // When transparent, the target is the alpha the image already has, so this half only passes the
  // time. A duration of 2 gives 1 s before the load and 1 s after it.
  co_await FadeTo(transparent ? 0 : 1, duration / 2);
  const int before = TheWorld().SceneCount();
  Load(nameOfScene);
  co_await FadeBack(duration / 2);
  if (Came(before)) co_return Entered(nameOfScene);
  // The fade back began in the frame of the load, which was refused.
  SetEnabled(true);
  co_await FadeTo(1, duration / 2);
  co_await Settle(nameOfScene, before);
  co_await FadeBack(duration / 2);
}

bool SceneTransition::Came(int before) {
  const auto* events = FindInScene<EventSystem>();
  // A changed count is not enough: a scene without an enabled EventSystem is treated as one that
  // did not come.
  return TheWorld().SceneCount() != before && events && events->Enabled();
}

Task<> SceneTransition::Settle(std::string nameOfScene, int before) {
  // The scene that stands in may be refused too, and then the one that stands in for that.
  constexpr int kMostStandIns = 3;
  for (int standIns = 0; !Came(before) && standIns < kMostStandIns; ++standIns) {
    loadAhead_ = true;  // Still leaving: no other change may begin.
    nameOfScene = co_await LetGo(nameOfScene);
    loadAhead_ = false;
    if (nameOfScene.empty()) co_return;
    before = TheWorld().SceneCount();
    Load(nameOfScene);
    while (SceneRequested()) co_await NextFrame();
  }
  if (Came(before)) Entered(nameOfScene);
}

Task<std::string> SceneTransition::LetGo(std::string) { co_return ""; }

Task<> SceneTransition::FadeAndLoadAsync(std::string nameOfScene, float duration,
                                         std::optional<Color> color) {
  ResetColor(color);
  co_await FadeTo(1, duration / 2);
  co_await LoadAndFadeBack(nameOfScene, duration);
}

}  // namespace TesselUtils
