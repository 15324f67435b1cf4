#pragma once
// The settings of one sound channel, found in the settings registry by the channel's config
// key: its state before the player ever switched it and its mixer.
#include "engine/audio/AudioMixer.h"
#include "engine/content/Asset.h"

class AudioSystemConfig : public engine::Asset {
    ENGINE_CLASS(AudioSystemConfig, engine::Asset)

public:
    static void DeclareFields(engine::FieldList<AudioSystemConfig>& fields);

    bool IsMainSystem() const { return _isMainSystem; }
    bool DefaultAvailability() const { return _defaultAvailability; }
    engine::AudioMixer* Mixer() const { return _mixer.Get(); }

private:
    bool _isMainSystem = false;  // not used by the channels
    bool _defaultAvailability = true;
    engine::Ref<engine::AudioMixer> _mixer;
};
