/*
 * Registers the clip list as a component and exposes it as a field.
 */
#include "game/core/sound_clips.h"

LUMO_COMPONENT(SoundClips);

void SoundClips::Describe(engine::Fields& fields) { fields("clips", clips); }
