/*
 * Registers the weapon skin reward class with the engine, from a single source file.
 */
#include "economy/bindings/WeaponSkinReward.h"

ENGINE_REGISTER(WeaponSkinReward);
