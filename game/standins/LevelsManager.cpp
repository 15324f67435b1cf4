/*
 * Registers LevelsManager with the engine; its behaviour comes from CommonLevelsManager.
 */
#include "game/standins/LevelsManager.h"

ENGINE_REGISTER(LevelsManager);
