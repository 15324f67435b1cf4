/*
 * Registers the widget type with the engine; it adds no behaviour.
 */
#include "framework/standins/RewardUIElementBase.h"

ENGINE_REGISTER(RewardUIElementBase);
