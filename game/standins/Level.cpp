/*
 * Registers Level with the engine; its behaviour comes from CommonLevel.
 */
#include "game/standins/Level.h"

ENGINE_REGISTER(Level);
