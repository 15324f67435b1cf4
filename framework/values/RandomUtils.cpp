/*
 * A draw of 0 gives true and +1, a draw of 1 gives false and -1.
 */
#include "framework/values/RandomUtils.h"

#include "engine/core/Random.h"

bool RandomUtils::RandomBool() { return engine::GlobalRandom().Range(0, 2) == 0; }

int RandomUtils::RandomSign() { return engine::GlobalRandom().Range(0, 2) == 1 ? -1 : 1; }
