/*
 * Launches a random bubble at a steady pace and turns a click on one into a dance move. The
 * generator's Routine hands each new bubble to the next lane, whose tween carries it and destroys
 * it at the end. A click raises actionSetAnim, which the dancer listens to, and then passes the
 * image to Hide for the pop.
 */
#include "game/activities/dance/bubbles.h"

#include "game/activities/dance/dancer.h"
#include "game/core/game_utility.h"

LUMO_COMPONENT(DanceBubbleGenerator);
LUMO_COMPONENT(DanceBubbleController);

void DanceBubbleGenerator::Describe(Fields& fields) {
  fields("parent", parent)("templates", templates)("tweenings", tweenings);
  fields("hideTweening", hideTweening)("delayBetweenBubbles", delayBetweenBubbles, kChildsWait);
}

void DanceBubbleGenerator::OnEnable() {
  // OnDisable cancelled the former source, so each enabling needs a fresh one for its routine.
  tokenSource = {};
  Spawn(Routine(tokenSource.Token()));
}

Task<> DanceBubbleGenerator::Routine(CancellationToken token) {
  while (true) {
    co_await Milliseconds(delayBetweenBubbles, token);
    const Ref<Object> bubble = Instantiate(*RandomItem(templates), &*parent);
    // The index runs 0, 1, 2, 3, 0, so there must be at least four lanes.
    TweeningElement& lane = tweenings.at(index());
    lane.target = bubble;
    lane.SetStart();
    // The bubble is captured by value, because the lane's target is replaced when its turn comes
    // round again.
    lane.DoEndTweens().position.OnComplete(Unowned([bubble] { Destroy(bubble.Get()); }));
  }
}

void DanceBubbleGenerator::Hide(Object& rect) {
  hideTweening.target = rect;
  // What was passed in is the image; its parent is the bubble's root, and that is what must go.
  hideTweening.DoEndTweens().position.OnComplete(
      Unowned([bubble = Ref(rect.Parent())] { Destroy(bubble.Get(), 0.2f); }));
}

void DanceBubbleController::Describe(Fields& fields) {
  const auto danceMove = [this](const std::string& name) -> std::string {
    const Object* top = &object();
    while (top->Parent()) top = top->Parent();
    const auto* dancer = top->FindInChildren<DanceCharacter>(true);
    return dancer ? dancer->CheckMove(name) : "";
  };
  fields("animationName", animationName, danceMove)("audioClips", audioClips);
  fields("generator", generator)("particles", particles)("image", image);
  fields.Operation("Click", this, &DanceBubbleController::Click);
}

void DanceBubbleController::Click() {
  actionSetAnim(animationName);
  if (!audioClips.empty()) GameUtility::PlayAudioClip2D(RandomItem(audioClips));
  if (particles) particles->SetActive(true);
  TweenAlpha(*image, 0, 0.8f);
  generator->Hide(image->object());
  // Ends the controller alone. The bubble's objects stay for the fade and the pop, and Hide
  // removes them.
  Destroy(this);
}
