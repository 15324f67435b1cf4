/*
 * Registers the sound-effects channel class with the engine; its behaviour comes from
 * AudioSystemBase.
 */
#include "framework/audio/SfxAudioSystem.h"

ENGINE_REGISTER(SfxAudioSystem);
