/*
 * Runs a scene's steps in order: CreateStep copies the next element and starts it, the step's
 * Complete leads to OnStepComplete, and that destroys the copy and creates another or changes the
 * scene. EndGameLevel is how a played step reports its end.
 */
#include "game/minigame/mini_game_logic.h"

#include "game/flow/scene_changer.h"
#include "game/minigame/end_game_freeze.h"

LUMO_COMPONENT(MiniGameLogic);

void MiniGameLogicElement::EndGameLevel() {
  if (!Alive()) return;  // Its scene has been left, and the present one is not its to end.
  if (auto* gate = FindInScene<EndGameFreeze>()) {
    Log("Found it");
    Log(gate->GameEnded() ? "true" : "false");
    gate->SetGameEnded(true);
    Log("true");
  }
  Log("EndGameLevel");
  ActionOnEndGameLevel();
  // Comes last, since the runner answers by destroying this step.
  Complete();
}

void MiniGameLogic::OnEnable() {
  currentElementIndex = 0;
  Spawn(Begin());
}

Task<> MiniGameLogic::Begin() {
  co_await Milliseconds(500);
  if (!elements.empty()) CreateStep();
}

void MiniGameLogic::CreateStep() {
  std::string names;
  for (const auto& element : elements)
    names += (names.empty() ? "" : ", ") + element->object().name;
  Log(names);
  Log(std::to_string(elements.size()));
  Log(std::to_string(currentElementIndex));

  // The index moves on here, so OnStepComplete can compare it directly: with two elements it is 2
  // during the last step.
  MiniGameLogicElementBase& step = Instantiate(*elements.at(currentElementIndex++));
  Log(step.object().name);
  step.object().SetActive(true);
  // Set before Init, so that a step may complete even while it is starting.
  step.OnComplete = Bind([this](Object& done) { OnStepComplete(done); });
  step.Init();
}

void MiniGameLogic::OnStepComplete(Object& step) {
  Destroy(step);
  if (currentElementIndex < std::ssize(elements)) return CreateStep();
  Log("GameComplete");
  SceneChanger::MoveToNewScene();
}
