/*
 * Gives a tap action a character's animation to play through a controller of the template's type.
 * The scene supplies the names, track, clip and events; a subclass still has to write TapAction,
 * from which it can call Act and use the entry it gets back. The two child operations share one
 * fade.
 */
#pragma once

#include "engine/skeleton/ui_skeleton.h"
#include "game/minigame/cloud_game.h"

/// A thing that the character answers for, with an animation between two events of the scene.
template <class Controller>
class ActedTapAction : public StandardCloudTapAction {
 public:
  void Describe(Fields& fields) override {
    // Captures this, so the controller is looked up when a name is checked; without one the answer
    // is an empty string.
    const NameCheck animation = [this](const std::string& wanted) {
      return animationController ? AnimationOf(animationController.Get())(wanted) : "";
    };
    StandardCloudTapAction::Describe(fields);
    fields("animationController", animationController)("trackIndex", trackIndex);
    fields("name", name, animation)("idleName", idleName, animation)("clicked", clicked);
    fields("StartAction", StartAction)("EndAction", EndAction);
    fields.Operation("HideChild", this, &ActedTapAction::HideChild);
    fields.Operation("ShowChild", this, &ActedTapAction::ShowChild);
  }

  void HideChild(int index) { FadeChild(index, 0); }
  void ShowChild(int index) { FadeChild(index, 1); }

 protected:
  void InitAnimation() override {}
  std::shared_ptr<TrackEntry> Act() {
    return animationController->SetAnimation(name, trackIndex, idleName);
  }

  Ref<Controller> animationController;
  std::string name;
  std::string idleName;
  int trackIndex = 0;
  Asset<AudioClip> clicked;
  SceneEvent StartAction;
  SceneEvent EndAction;

 private:
  // The child at this index must carry an Image.
  void FadeChild(int index, float alpha) {
    TweenAlpha(object().Child(index).template Get<Image>(), alpha, 0.2f);
  }
};
