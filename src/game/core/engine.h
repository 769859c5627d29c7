#pragma once

// What nearly every file of the game needs from the engine, under its short names.

#include "engine/base/frame.h"
#include "engine/base/log.h"
#include "engine/scene/fields.h"
#include "engine/tween/tweens.h"

using namespace engine;

/// A wait that a child sits through, in milliseconds: a few seconds at most. A longer one leaves a
/// child before a screen that seems not to answer.
inline constexpr Range kChildsWait{0, 10'000};
/// A motion that a child watches, or a wait given in seconds: as long at most.
inline constexpr Range kChildsWatch{0, 10};
