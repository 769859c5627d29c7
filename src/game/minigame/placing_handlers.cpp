/*
 * Holds just the registration of a handler whose code is in its header.
 */
#include "game/minigame/placing_handlers.h"

LUMO_COMPONENT(HandlerWithActivator);
