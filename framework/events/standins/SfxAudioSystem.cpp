/*
 * Registers the sound-effects channel's component type with the engine.
 */
#include "framework/events/standins/SfxAudioSystem.h"

ENGINE_REGISTER(SfxAudioSystem);
