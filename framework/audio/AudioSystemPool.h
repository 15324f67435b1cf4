#pragma once
// The sources of one channel: copies of the source template made under this object, each
// routed to the first group of the channel's mixer that matches "Additional". Initialize makes
// the first _sourcesLimit sources (1 when the limit is 0 or less); the pool grows by one copy
// whenever every source is busy and never shrinks. Without a template a source is a bare
// object with an engine source; without a mixer, or a mixer without that group, sources play
// unrouted (the second is one error line). Sources destroyed by someone else are dropped.
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "framework/audio/AudioSystemAudioSource.h"

class AudioSystemPool : public engine::Behaviour {
    ENGINE_CLASS(AudioSystemPool, engine::Behaviour)

public:
    static constexpr const char* MasterMixerGroupVolumeKey = "Master";
    static constexpr const char* AdditionalMixerGroupId = "Additional";

    static void DeclareFields(engine::FieldList<AudioSystemPool>& fields);

    void Initialize(engine::AudioMixer* mixer);
    // The first free source, else a new one.
    AudioSystemAudioSource* GetFreeSource();
    // Live sources, oldest first.
    const std::vector<engine::Ref<AudioSystemAudioSource>>& Sources();

    engine::AudioMixer* Mixer() const { return _mixer.Get(); }
    engine::AudioMixerGroup* MixerGroup() const { return _mixerGroup.Get(); }
    int SourcesLimit() const { return _sourcesLimit; }

private:
    AudioSystemAudioSource* CreateSource();

    int _sourcesLimit = 0;
    engine::Ref<AudioSystemAudioSource> _audioSourcePrefab;
    std::vector<engine::Ref<AudioSystemAudioSource>> _sources;
    engine::Ref<engine::AudioMixer> _mixer;
    engine::Ref<engine::AudioMixerGroup> _mixerGroup;
};
