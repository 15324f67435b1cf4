/*
 * Registers the channel settings asset and ties its serialized names to the private fields behind
 * the getters.
 */
#include "framework/audio/AudioSystemConfig.h"

#include "engine/core/FieldCodec.h"

ENGINE_REGISTER(AudioSystemConfig);

void AudioSystemConfig::DeclareFields(engine::FieldList<AudioSystemConfig>& fields) {
    fields.Add("_isMainSystem", &AudioSystemConfig::_isMainSystem)
        .Add("_defaultAvailability", &AudioSystemConfig::_defaultAvailability)
        .Add("_mixer", &AudioSystemConfig::_mixer);
}
