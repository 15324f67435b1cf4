/*
 * Registers the sound asset type, so that content can refer to it.
 */
#include "framework/events/standins/AudioSystemUnit.h"

ENGINE_REGISTER(AudioSystemUnit);
