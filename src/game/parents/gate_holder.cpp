/*
 * Each of the two operations hands the gate a callback that loads its scene, so the change of
 * scene waits on the gate; the transition's length is read only when that callback runs.
 */
#include "game/parents/gate_holder.h"

#include "game/core/scene_transition.h"

LUMO_COMPONENT(ParentalGateHolder);

void ParentalGateHolder::Describe(Fields& fields) {
  fields("gateInstance", gateInstance)("moreApps", moreApps)("forParents", forParents);
  fields("transitionDuration", transitionDuration, Range{0, 10});
  fields.Operation("MoreApps", this, &ParentalGateHolder::MoreApps);
  fields.Operation("ForParents", this, &ParentalGateHolder::ForParents);
}

void ParentalGateHolder::OpenBehindGate(SceneChanger::SceneEnum scene) {
  gateInstance->ShowParentalGate(Bind([this, scene] {
    TesselUtils::SceneTransition::_instance().LoadSceneWithTransition(
        SceneChanger::GetSceneName(scene), false, transitionDuration);
  }));
}
