/*
 * Registers the fighter skin reward class with the engine, from a single source file.
 */
#include "economy/bindings/CharacterSkinReward.h"

ENGINE_REGISTER(CharacterSkinReward);
