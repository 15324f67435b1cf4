#include "framework/audio/AudioSystemAudioSource.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"

ENGINE_REGISTER(AudioSystemAudioSource);

namespace {

// A share of the starting volume within this of 1 counts as all of it: k x 0.04f falls just
// short of 1 in floats after 25 frames, and a fade must end on the frame its factor promises.
constexpr double FullShare = 1.0 - 1e-6;

}  // namespace

void AudioSystemAudioSource::DeclareFields(engine::FieldList<AudioSystemAudioSource>& fields) {
    fields.Add("_audioSource", &AudioSystemAudioSource::_audioSource);
}

void AudioSystemAudioSource::Awake() {
    if (_audioSource) return;
    engine::GameObject* object = GetGameObject();
    engine::AudioSource* source = object->GetComponent<engine::AudioSource>();
    _audioSource = source != nullptr ? source : object->AddComponent<engine::AudioSource>();
}

void AudioSystemAudioSource::Play(AudioSystemUnit* unit) {
    if (_isStopping) FinishStop(_stopStartVolume);
    engine::AudioSource* source = _audioSource.Get();
    if (unit == nullptr || source == nullptr) return;
    _currentUnit = unit;
    float pitch = 1;
    if (unit->HasPitch) {
        unit->SetPitchValue(unit->PitchValue() + unit->PitchIncreaseValue);
        pitch = unit->PitchValue();
    }
    engine::AudioClip* clip = nullptr;
    if (unit->Clips.size() == 1) {
        clip = unit->Clips.front().Get();
    } else if (!unit->Clips.empty()) {
        clip = unit->Clips[static_cast<std::size_t>(engine::GlobalRandom().Range(0, static_cast<int>(unit->Clips.size())))].Get();
    }
    source->SetPitch(pitch);
    source->SetClip(clip);
    source->SetVolume(unit->Volume);
    source->SetLoop(unit->IsLoop);
    source->Play();
}

bool AudioSystemAudioSource::IsPlaying() const {
    const engine::AudioSource* source = _audioSource.Get();
    return source != nullptr && source->IsPlaying();
}

void AudioSystemAudioSource::Stop() {
    if (_isStopping || !_currentUnit) return;
    _coroutine = engine::Runtime::Current().Routines().Start(this, FadeOut());
}

engine::Routine AudioSystemAudioSource::FadeOut() {
    engine::AudioSource* source = _audioSource.Get();
    const float start = source != nullptr ? source->Volume() : 0.0f;
    _stopStartVolume = start;
    _isPaused = false;
    _isStopping = true;
    const AudioSystemUnit* unit = _currentUnit.Get();
    // Read once: the share per frame does not change if the asset is edited meanwhile.
    const double factor = unit != nullptr && unit->FadesOnStop() ? unit->StopFactor : 0.0;
    if (factor > 0 && start > 0) {
        int frames = 0;
        while (true) {
            co_await engine::NextFrame{};
            if (!_isStopping) co_return;  // finished from outside (a new Play, deactivation)
            if (_isPaused) continue;
            const double share = ++frames * factor;
            if (share >= FullShare) break;
            // Computed from the start each time: repeated subtraction drifts in floats.
            if (engine::AudioSource* playing = _audioSource.Get()) playing->SetVolume(static_cast<float>(start * (1.0 - share)));
        }
    }
    FinishStop(start);
}

void AudioSystemAudioSource::FinishStop(float startVolume) {
    if (engine::AudioSource* source = _audioSource.Get()) {
        source->Stop();
        source->SetVolume(startVolume);
    }
    Callback callback = std::move(_onStopped);
    _onStopped = nullptr;
    _currentUnit = nullptr;
    _isStopping = false;
    // This may be the routine itself finishing: it ends right after, so stopping it is harmless.
    if (_coroutine) engine::Runtime::Current().Routines().Stop(std::exchange(_coroutine, {}));
    if (callback) callback();
}

void AudioSystemAudioSource::Pause() {
    _isPaused = true;
    if (engine::AudioSource* source = _audioSource.Get()) source->Pause();
}

void AudioSystemAudioSource::Resume() {
    if (!_isPaused) return;
    _isPaused = false;
    if (engine::AudioSource* source = _audioSource.Get()) source->UnPause();
}

void AudioSystemAudioSource::OnDisable() {
    if (_isStopping) FinishStop(_stopStartVolume);
}
