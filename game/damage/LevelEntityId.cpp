/*
 * Registers the tag asset's class; the tag has no fields to declare.
 */
#include "game/damage/LevelEntityId.h"

ENGINE_REGISTER(LevelEntityId);
