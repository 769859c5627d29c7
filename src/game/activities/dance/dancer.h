#pragma once

#include "engine/skeleton/ui_skeleton.h"
#include "game/core/engine.h"

/// Dances one move after another, and breaks into the move of a popped bubble.
class DanceCharacter : public Component {
 public:
  void Describe(Fields& fields) override;
  virtual void Handler(const std::string& animName);
  /// Says what is wrong with the move that a bubble carries, or nothing.
  virtual std::string CheckMove(const std::string& animName) const {
    return AnimationOf(uiSkeleton)(animName);
  }

 protected:
  void OnEnable() override;
  void OnDisable() override { tokenSource.Cancel(); }

 private:
  /// Plays one move, and chains the next unless the token is cancelled by then.
  void Routine(const std::string& name, CancellationToken token);

  Ref<UiSkeleton> uiSkeleton;
  CancellationSource tokenSource;
  std::vector<std::string> names;
  std::string smile;
  std::string blinks;
  std::vector<Asset<AudioClip>> audioClips;  ///< One goes with each smile.
};

/// For a dancer without legs.
class MermaidDance : public DanceCharacter {
 public:
  struct StringPair {
    void Describe(Fields& fields) { fields("a", a)("b", b); }

    std::string a;  ///< What a bubble carries.
    std::string b;  ///< What she dances instead.
  };

  void Describe(Fields& fields) override;
  void Handler(const std::string& animName) override {
    DanceCharacter::Handler(Replaced(animName));
  }
  std::string CheckMove(const std::string& animName) const override {
    return DanceCharacter::CheckMove(Replaced(animName));
  }

 private:
  std::string Replaced(const std::string& animName) const;

  std::vector<StringPair> replacement;
};
