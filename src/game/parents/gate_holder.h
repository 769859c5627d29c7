/*
 * Pairs two menu operations with the scenes they lead to and passes both through one private
 * method, so that neither goes round the gate.
 */
#pragma once

#include "game/core/parental_gate.h"
#include "game/flow/scene_changer.h"

/// The menu's two ways to the grown-ups' scenes, both through the parental gate.
class ParentalGateHolder : public Component {
 public:
  static inline Static<Ref<TesselUtils::ParentalGate>> GateInstance;

  void Describe(Fields& fields) override;
  void MoreApps() { OpenBehindGate(moreApps); }
  void ForParents() { OpenBehindGate(forParents); }

  Ref<TesselUtils::ParentalGate> gateInstance;
  SceneChanger::SceneEnum moreApps = SceneChanger::SceneEnum::moreapps;
  SceneChanger::SceneEnum forParents = SceneChanger::SceneEnum::forparents;
  float transitionDuration = 0.3f;  ///< Seconds.

 protected:
  // The holder created last decides which gate the static reference gives, since it overwrites
  // what was there.
  void OnCreate() override { GateInstance = gateInstance; }

 private:
  void OpenBehindGate(SceneChanger::SceneEnum scene);
};
