#pragma once

#include "engine/ui/image.h"
#include "game/core/game_utility.h"
#include "game/minigame/mini_game_logic.h"
#include "game/minigame/tap.h"
#include "game/puzzle/hint.h"
#include "game/puzzle/tweening_element.h"

/// A game in which a thought cloud asks for one thing after another.
class MiniGameCloudTapLogicElementBase : public MiniGameLogicElement {
 public:
  virtual void Next();
  virtual void HideCloud() {}
  virtual void LoadCloud() {}
  int GetCurrentId() const { return current; }

  static inline StaticEvent<> ActionLoadCloud;

 protected:
  int current = 0;
  int actionsLength = 0;
};

/// One of the things that a cloud asks for.
class StandardCloudTapAction : public BaseTapAction {
 public:
  void Describe(Fields& fields) override { fields("cloudIcon", cloudIcon); }
  void Init(MiniGameCloudTapLogicElementBase& game, int id);
  bool CheckTap() override;
  void Tap(Callback unblocking) override;
  const Asset<Sprite>& GetCloudIcon() const { return cloudIcon; }

 protected:
  /// Puts the object in its starting look.
  virtual void InitAnimation() = 0;
  /// Plays its answer to a right tap, and calls back when that is over.
  virtual void TapAction(Callback callback) = 0;

  Ref<MiniGameCloudTapLogicElementBase> miniGameCloud;
  int _id = 0;
  Asset<Sprite> cloudIcon;
  bool blocked = false;
};

template <std::derived_from<StandardCloudTapAction> T>
class MiniGameCloudTapLogicElement : public MiniGameCloudTapLogicElementBase {
 public:
  void Describe(Fields& fields) override {
    fields("tapActions", tapActions)("shuffleRequired", shuffleRequired);
  }

  void Init() override {
    if (shuffleRequired) GameUtility::ShuffleElementsInArray(tapActions);
    for (const Ref<T>& action : tapActions) HintTarget::AddSingleTarget(action->object());
    for (int i = 0; i < std::ssize(tapActions); ++i) tapActions[i]->Init(*this, i);
    current = 0;
    actionsLength = static_cast<int>(tapActions.size());
    LoadCloud();
  }

 protected:
  std::vector<Ref<T>> tapActions;
  bool shuffleRequired = false;
};

/// A cloud whose parts pop in one after another, and out again in reverse. They start at scale 0.
struct PoppingCloud {
  void Describe(Fields& fields);
  /// Each ends the other, or a quick tap would leave the last part standing.
  Task<> PopIn();
  Task<> PopOut();

  std::vector<Ref<Object>> clouds;
  float cloudAnimationDuration = 0;  ///< Seconds, of one part.
  int delayTimeForCloudParts = 0;    ///< Milliseconds, after each part.
  CancellationSource popping;
};

/// A cloud game with a popping cloud that shows the wanted object's icon.
template <class T>
class PoppingCloudGame : public MiniGameCloudTapLogicElement<T> {
 public:
  void Describe(Fields& fields) override {
    MiniGameCloudTapLogicElement<T>::Describe(fields);
    cloud.Describe(fields);
    fields("cloudImage", cloudImage);
  }

  void LoadCloud() override {
    this->ActionLoadCloud();
    cloudImage->sprite = this->tapActions.at(this->current)->GetCloudIcon();
    this->Spawn(cloud.PopIn());
  }
  void HideCloud() override { this->Spawn(cloud.PopOut()); }

 protected:
  PoppingCloud cloud;
  Ref<Image> cloudImage;
};

/// Keeps a cloud gently moving between two looks. The position channel must be active.
class CloudAnim : public Component {
 public:
  void Describe(Fields& fields) override { fields("tweening", tweening); }

 protected:
  void OnStart() override;

 private:
  Task<> Float();

  TweeningElement tweening;
};
