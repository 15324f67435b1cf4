#pragma once
// The sound-effects channel: key "sfx" (saved switch "is_sfx_enabled"), settings "Sfx". While it
// is off nothing plays and nothing is kept for later. See AudioSystemBase.h.
#include "framework/audio/AudioSystemBase.h"

class SfxAudioSystem : public AudioSystemBase<SfxAudioSystem> {
    ENGINE_CLASS(SfxAudioSystem, AudioSystemBase<SfxAudioSystem>)

public:
    std::string Key() const override { return "sfx"; }
    std::string ConfigKey() const override { return "Sfx"; }
};
