#pragma once

#include <vector>

#include "engine/scene/fields.h"

/// A character's clips, for its animation controller.
class SoundClips : public engine::Component {
 public:
  void Describe(engine::Fields& fields) override;
  const std::vector<engine::Asset<engine::AudioClip>>& Clips() const { return clips; }

  std::vector<engine::Asset<engine::AudioClip>> clips;
};
