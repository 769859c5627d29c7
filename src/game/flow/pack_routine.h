#pragma once

#include <map>
#include <string>
#include <vector>

#include "game/core/engine.h"

/// Stands in an activity's scene for one object of the current pack, and makes it as its child.
class InitForPackObjects : public Component {
 public:
  /// Each is also the name of a template in the pack's folder.
  enum class Names { character, closet, shelf, puzzles, minigame, dance, icon };
  friend constexpr std::string_view EnumNames(Names) {
    return "character closet shelf puzzles minigame dance icon";
  }

  void Describe(Fields& fields) override { fields("nameOfObject", nameOfObject); }

  Names nameOfObject = Names::character;

 protected:
  void OnCreate() override;
  void OnDisable() override { DestroyChildren(); }

 private:
  void DestroyChildren();
};

/// Remembers the current pack across scenes and runs, and holds the templates loaded for it.
class PackGameRoutineController : public Component {
 public:
  static constexpr int kPackCount = 13;
  static constexpr const char* lastPack = "last_pack";
  /// The one created last.
  static inline Static<Ref<PackGameRoutineController>> Component;

  void Describe(Fields& fields) override;

  /// Drops the held templates, even for the same pack.
  void SetCurrentPack(int index);
  /// Goes on to the next pack; after the last, to the first.
  void IncrementIndex();
  int GetCurrentIndex() const { return i; }

  /// How a preload went: every template came; one was refused for its content; or one failed for
  /// a passing reason, such as memory that ran short or a file unreadable this time.
  enum class Preload { Whole, Refused, Passing };

  /// Loads the templates listed for a scene number, one a frame. One that fails is logged and left
  /// out, and the answer says how the worst one failed.
  Task<Preload> LoadCurrentPackResources(int index);
  /// None when it is not held.
  ObjectTemplate GetObjectWithName(InitForPackObjects::Names name) const;

  void SetReturn() { isReturn = true; }
  /// Whether the child has come back from a pack. Asking clears it.
  bool IsReturn() { return std::exchange(isReturn, false); }

  /// The folders under packs/, in menu order.
  std::vector<std::string> packNames;
  /// Side by side: a template, and the first scene that needs it.
  std::vector<std::string> objectsNames;
  std::vector<int> sceneNumbers;

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnStart() override { object().KeepAcrossScenes(); }

 private:
  void SaveIndex() const;
  int PackCount() const;
  Task<> SaveIndexNextFrame();

  std::map<std::string, ObjectTemplate, std::less<>> packObjects;
  int i = 0;
  bool isReturn = false;
};
