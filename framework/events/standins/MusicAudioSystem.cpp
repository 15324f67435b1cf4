/*
 * Registers the music channel's component type with the engine.
 */
#include "framework/events/standins/MusicAudioSystem.h"

ENGINE_REGISTER(MusicAudioSystem);
