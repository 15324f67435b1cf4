#pragma once
// The base of the two sound channels: a component singleton (see SingletonMonoBehaviour.h)
// with a pool of sources, an on/off switch saved in the default save file under
// "is_" + Key() + "_enabled", and the volume of its mixer's exposed "Master" parameter.
// - Initialize, when the instance is made: the settings asset from the registry by
//   ConfigKey() (a missing one is reported by the registry; the channel then starts as the
//   defaults say, unrouted), the saved switch (absent or unreadable: the config's default
//   availability), the pool's first sources, and the volume: 1 when on, 0 when off.
// - Play answers the source playing the unit, or none while the channel is off or for a
//   missing unit or one without clips.
// - Pitch ramps sink in this component's Update, by scaled time.
// Main thread only.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/FieldCodec.h"
#include "engine/log/Log.h"
#include "engine/core/Runtime.h"
#include "engine/math/Mathf.h"
#include "engine/save/SaveStore.h"
#include "framework/audio/AudioSystemAudioSource.h"
#include "framework/audio/AudioSystemConfig.h"
#include "framework/audio/AudioSystemPool.h"
#include "framework/audio/AudioSystemUnit.h"
#include "framework/audio/DummyAudioSystemExternalImplementation.h"
#include "framework/managers/GameManager.h"
#include "framework/singletons/SingletonMonoBehaviour.h"

template <class T>
class AudioSystemBase : public SingletonMonoBehaviour<T> {
    ENGINE_CLASS_NAMED(AudioSystemBase, SingletonMonoBehaviour<T>, "AudioSystemBase")

public:
    // 20 x log10 of this is -80 dB, the mixer's silence.
    static constexpr float MinVolume = 1e-4f;

    static void DeclareFields(engine::FieldList<AudioSystemBase>& fields) { fields.Add("_pool", &AudioSystemBase::_pool); }

    void Initialize() override {
        SingletonMonoBehaviour<T>::Initialize();
        _config = GameManager::GetConfig<AudioSystemConfig>(ConfigKey());
        if (!_implementation) _implementation = std::make_unique<DummyAudioSystemExternalImplementation>();
        _storageEnablingKey = "is_" + Key() + "_enabled";
        const AudioSystemConfig* config = _config.Get();
        _isAudioEnabled = engine::Runtime::Current().Save().Load(_storageEnablingKey, DefaultAvailability());
        Pool().Initialize(config != nullptr ? config->Mixer() : nullptr);
        SetVolume(_isAudioEnabled ? 1.0f : 0.0f);
    }

    virtual std::string Key() const = 0;
    virtual std::string ConfigKey() const = 0;

    virtual AudioSystemAudioSource* Play(AudioSystemUnit* unit) {
        if (!_isAudioEnabled || unit == nullptr || unit->Clips.empty()) return nullptr;
        if (unit->HasPitch && std::find(_pitchUnits.begin(), _pitchUnits.end(), engine::Ref<AudioSystemUnit>(unit)) == _pitchUnits.end()) {
            unit->SetPitchValue(unit->PitchStartValue);
            _pitchUnits.emplace_back(unit);
        }
        if (AudioSystemUnit* replaced = unit->Replace.Get()) Stop(replaced);
        AudioSystemAudioSource* source = Pool().GetFreeSource();
        if (source != nullptr) source->Play(unit);
        return source;
    }

    // Fades out the first source that plays the unit (busy, not already fading).
    virtual void Stop(AudioSystemUnit* unit) {
        if (unit == nullptr) return;
        for (const auto& source : Pool().Sources()) {
            if (source->CurrentUnit() == unit && !source->IsFree() && !source->IsStopping()) {
                source->Stop();
                return;
            }
        }
    }
    void Stop(AudioSystemAudioSource* source) {
        if (source != nullptr) source->Stop();
    }
    void StopAll() {
        for (const auto& source : Snapshot())
            if (AudioSystemAudioSource* live = source.Get()) live->Stop();
    }

    // Around full-screen ads: pauses every source while the channel is on, then tells the
    // session it is inactive; ResumeAll tells it first, then resumes what was paused.
    void PauseAll() {
        if (_isAudioEnabled) PauseSources();
        if (_implementation) _implementation->SwitchSessionActivity(false);
    }
    void ResumeAll() {
        if (_implementation) _implementation->SwitchSessionActivity(true);
        if (_isAudioEnabled) ResumeSources();
    }

    // Saves the opposite state, reads it back and sets the volume to match.
    virtual void SwitchAudioAvailability() {
        engine::SaveStore& save = engine::Runtime::Current().Save();
        save.Save(_storageEnablingKey, !_isAudioEnabled);
        _isAudioEnabled = save.Load(_storageEnablingKey, DefaultAvailability());
        SetVolume(_isAudioEnabled ? 1.0f : 0.0f);
    }

    bool IsAudioEnabled() const { return _isAudioEnabled; }

    // The mixer's "Master" at 20 x log10(volume within 1e-4..1) dB: 1 is 0 dB, 0 is -80 dB.
    void SetVolume(float volume) {
        engine::AudioMixer* mixer = Pool().Mixer();
        if (mixer == nullptr) return;
        const float decibels = 20.0f * std::log10(std::clamp(volume, MinVolume, 1.0f));
        if (!mixer->SetFloat(AudioSystemPool::MasterMixerGroupVolumeKey, decibels))
            engine::LogError(engine::Behaviour::GetName() + ": the mixer '" + mixer->GetName() + "' exposes no \"" +
                             AudioSystemPool::MasterMixerGroupVolumeKey + "\" volume; the channel's volume stays as it was");
    }

    // Platforms with an audio session set theirs before the channel is made.
    void SetImplementation(std::unique_ptr<AudioSystemExternalImplementation> implementation) {
        if (implementation) _implementation = std::move(implementation);
    }

    AudioSystemPool& Pool() {
        if (!_pool) {
            engine::GameObject* object = engine::Behaviour::GetGameObject();
            AudioSystemPool* own = object->template GetComponent<AudioSystemPool>();
            _pool = own != nullptr ? own : object->template AddComponent<AudioSystemPool>();
        }
        return *_pool.Get();
    }
    const std::vector<engine::Ref<AudioSystemUnit>>& PitchUnits() const { return _pitchUnits; }
    const std::string& StorageEnablingKey() const { return _storageEnablingKey; }

    void Update() override {
        if (_pitchUnits.empty()) return;
        const float deltaTime = engine::Runtime::Current().GetTime().DeltaTime();
        for (const auto& entry : _pitchUnits)
            if (AudioSystemUnit* unit = entry.Get()) unit->SetPitchValue(unit->PitchValue() - unit->PitchDicreasePerSecondValue * deltaTime);
        std::erase_if(_pitchUnits, [](const engine::Ref<AudioSystemUnit>& entry) {
            const AudioSystemUnit* unit = entry.Get();
            return unit == nullptr || engine::MathfApproximately(unit->PitchValue(), unit->PitchStartValue);
        });
    }

protected:
    void PauseSources() {
        for (const auto& source : Snapshot())
            if (AudioSystemAudioSource* live = source.Get()) live->Pause();
    }
    void ResumeSources() {
        for (const auto& source : Snapshot())
            if (AudioSystemAudioSource* live = source.Get()) live->Resume();
    }
    // A copy: a stop callback may play a sound, and the pool may grow, while the sources are walked.
    std::vector<engine::Ref<AudioSystemAudioSource>> Snapshot() { return Pool().Sources(); }

private:
    bool DefaultAvailability() const {
        const AudioSystemConfig* config = _config.Get();
        return config == nullptr || config->DefaultAvailability();
    }

    engine::Ref<AudioSystemPool> _pool;
    std::unique_ptr<AudioSystemExternalImplementation> _implementation;
    engine::Ref<AudioSystemConfig> _config;
    std::string _storageEnablingKey;
    std::vector<engine::Ref<AudioSystemUnit>> _pitchUnits;
    bool _isAudioEnabled = true;
};
