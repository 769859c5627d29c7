#pragma once

#include "engine/audio/audio_source.h"
#include "engine/skeleton/particles.h"
#include "engine/skeleton/ui_skeleton.h"
#include "engine/ui/image.h"
#include "game/core/engine.h"

/// Marks the prince for what he picks up.
class PrinceTag : public Component {};

/// Something that the prince picks up, once, by passing close to it. It looks for him only every
/// sixth frame, so it belongs where he lands.
class PrincePickUp : public Component {
 public:
  void Describe(Fields& fields) override {
    fields("frame", frame)("distance", distance)("audioClip", audioClip);
  }

 protected:
  void OnStart() override { StartRoutine(Watch()); }
  virtual Task<> Vanish() = 0;

 private:
  Task<> Watch();
  bool PrinceIsNear();

  int frame = 0;       ///< Frames before the first look.
  float distance = 0;  ///< World units, on each axis.
  Ref<Object> prince;
  float x = 0;
  float y = 0;
  Asset<AudioClip> audioClip;
};

class PrinceFlowerController : public PrincePickUp {
 public:
  void Describe(Fields& fields) override;

 protected:
  void OnStart() override;
  Task<> Vanish() override;

 private:
  Ref<Image> image;
  Ref<Particles> particleSystem;
};

/// Vanishes in four parts, one after another.
class PrinceBouqetController : public PrincePickUp {
 public:
  void Describe(Fields& fields) override;

 protected:
  Task<> Vanish() override;

 private:
  static constexpr std::size_t kParts = 4;
  std::vector<Ref<Image>> images;
  std::vector<Ref<Particles>> particleSystems;
};

class PrincessTag : public Component {
 public:
  UiSkeleton& GetUiSkeleton() const { return *uiSkeleton; }

 protected:
  void OnStart() override { uiSkeleton = object().Get<UiSkeleton>(); }

 private:
  Ref<UiSkeleton> uiSkeleton;
};

/// Swaps the waiting princess for the one who holds the flowers.
class PrinceGivingFlowers : public Component {
 public:
  void Describe(Fields& fields) override;
  void SwapPrincessSkeleton();
  void PlayPrincessJumpSound();

 private:
  Ref<UiSkeleton> oldSkeleton;
  Ref<UiSkeleton> newSkeleton;
  Asset<AudioClip> princessFun;
};
