#pragma once

// What nearly every file of the game needs from the engine, under its short names.

#include "engine/base/frame.h"
#include "engine/base/log.h"
#include "engine/scene/fields.h"
#include "engine/tween/tweens.h"

using namespace engine;
