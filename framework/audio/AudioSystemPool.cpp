/*
 * Routes a channel's sources to its mixer group and hands them out. Initialize settles the group
 * first, because CreateSource gives each new source whatever _mixerGroup holds at that moment.
 * When no source is free, GetFreeSource goes through the same CreateSource, so later growth is
 * routed like the first batch.
 */
#include "framework/audio/AudioSystemPool.h"

#include <algorithm>

#include "engine/content/Instantiate.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"

ENGINE_REGISTER(AudioSystemPool);

void AudioSystemPool::DeclareFields(engine::FieldList<AudioSystemPool>& fields) {
    fields.Add("_sourcesLimit", &AudioSystemPool::_sourcesLimit).Add("_audioSourcePrefab", &AudioSystemPool::_audioSourcePrefab);
}

void AudioSystemPool::Initialize(engine::AudioMixer* mixer) {
    _mixer = mixer;
    _mixerGroup = nullptr;
    if (mixer != nullptr) {
        const auto groups = mixer->FindMatchingGroups(AdditionalMixerGroupId);
        if (groups.empty()) {
            engine::LogError("AudioSystemPool on '" + GetGameObject()->GetName() + "': the mixer '" + mixer->GetName() +
                             "' has no group matching \"" + AdditionalMixerGroupId + "\"; its sources play unrouted");
        } else {
            _mixerGroup = groups.front();
        }
    }
    // Existing sources are rerouted too, or unrouted when there is no group. Sources() also drops
    // destroyed entries, so the loop below counts live ones only.
    for (const auto& source : Sources())
        if (engine::AudioSource* engineSource = source->AudioSource()) engineSource->SetOutputAudioMixerGroup(_mixerGroup.Get());
    // A limit of 0 gives 1 source; a limit of 4 with 1 already live creates 3.
    const int count = std::max(1, _sourcesLimit);
    while (static_cast<int>(_sources.size()) < count && CreateSource() != nullptr) {
    }
}

const std::vector<engine::Ref<AudioSystemAudioSource>>& AudioSystemPool::Sources() {
    std::erase_if(_sources, [](const engine::Ref<AudioSystemAudioSource>& source) { return !source; });
    return _sources;
}

AudioSystemAudioSource* AudioSystemPool::GetFreeSource() {
    // Destroyed entries are skipped here and erased at the next Sources call.
    for (const auto& source : _sources)
        if (AudioSystemAudioSource* live = source.Get(); live != nullptr && live->IsFree()) return live;
    return CreateSource();
}

AudioSystemAudioSource* AudioSystemPool::CreateSource() {
    AudioSystemAudioSource* source = nullptr;
    if (const AudioSystemAudioSource* prefab = _audioSourcePrefab.Get()) {
        if (engine::GameObject* copy = engine::Instantiate(*prefab->GetGameObject(), &GetTransform())) {
            source = copy->GetComponent<AudioSystemAudioSource>();
        }
    }
    // Also reached when copying the template gives no usable component. The engine source is added
    // first, so that AudioSystemAudioSource::Awake finds it instead of adding its own.
    if (source == nullptr) {
        engine::GameObject* object = engine::GameObject::Create("AudioSource");
        object->GetTransform().SetParent(&GetTransform(), false);
        object->AddComponent<engine::AudioSource>();
        source = object->AddComponent<AudioSystemAudioSource>();
    }
    if (engine::AudioSource* engineSource = source->AudioSource()) engineSource->SetOutputAudioMixerGroup(_mixerGroup.Get());
    _sources.emplace_back(source);
    return source;
}
