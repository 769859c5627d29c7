/*
 * Gives tests a component that notes its callbacks, with all probes sharing one list, so that a
 * single comparison shows the order of events across objects.
 */
#pragma once

#include "engine/base/frame.h"
#include "engine/scene/fields.h"
#include "support/app_test.h"

namespace engine {

/// Writes what happens to it into one list, as "<object>.<what>".
class Probe : public Component {
 public:
  void Describe(Fields& fields) override {
    fields("other", other)("number", number)("onPing", onPing);
    fields.Operation("Note", this, &Probe::Note);
  }
  void Note(const std::string& what) { notes->push_back(name_ + "." + what); }
  static std::vector<std::string> Take() { return std::exchange(*notes, {}); }

  // Restarting the app empties it.
  static inline Static<std::vector<std::string>> notes;
  Ref<Probe> other;
  int number = 0;
  SceneEvent onPing;
  std::function<void()> eachFrame;

 protected:
  // Stored this early because an event can call Note on a probe under an inactive object, whose
  // OnCreate has not run.
  void OnPlaced() override { name_ = object().name; }
  void OnCreate() override {
    Note(other ? "create with " + std::to_string(other->number) : "create");
  }
  void OnEnable() override { Note("enable"); }
  void OnStart() override { Note("start"); }
  void OnUpdate() override {
    if (eachFrame) eachFrame();
  }
  void OnDisable() override { Note("disable"); }
  void OnDestroy() override { Note("destroy"); }

 private:
  std::string name_;
};

}  // namespace engine
