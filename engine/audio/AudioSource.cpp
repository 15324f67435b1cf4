/*
 * Keeps the playback settings of one source and drives at most one back end voice with them.
 * Setters check the value, store it and call Push, which sends the full settings if a voice id is
 * held; Play builds the same settings for a new voice. The id in _voice links the two halves: Play
 * sets it, Stop clears it, and the other calls do nothing while it is 0.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioMixer.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/text/NumberText.h"
#include "engine/tween/Tweens.h"

namespace engine {

ENGINE_REGISTER(AudioSource);

void AudioSource::DeclareFields(FieldList<AudioSource>& fields) {
    // Except for the clip, fields go through the setters, so loaded values get the same finite
    // checks and clamping as values set in code.
    fields.Add("clip", &AudioSource::_clip)
        .AddAccessor("volume", &AudioSource::Volume, &AudioSource::SetVolume)
        .AddAccessor("pitch", &AudioSource::Pitch, &AudioSource::SetPitch)
        .AddAccessor("loop", &AudioSource::Loop, &AudioSource::SetLoop)
        .AddAccessor("spatialBlend", &AudioSource::SpatialBlend, &AudioSource::SetSpatialBlend);
}

namespace {

bool Finite(float value, const AudioSource& source, const char* what) {
    if (std::isfinite(value)) return true;
    const GameObject* object = source.GetGameObject();
    LogError(std::string("AudioSource on '") + (object != nullptr ? object->GetName() : std::string()) + "': the " + what + " " +
             ToInvariantString(value) + " is refused (not a finite number)");
    return false;
}

}  // namespace

void AudioSource::SetVolume(float volume) {
    if (!Finite(volume, *this, "volume")) return;
    volume = std::clamp(volume, 0.0f, 1.0f);
    if (volume == _volume) return;
    _volume = volume;
    Push();
}

void AudioSource::SetPitch(float pitch) {
    if (!Finite(pitch, *this, "pitch") || pitch == _pitch) return;
    _pitch = pitch;
    Push();
}

void AudioSource::SetLoop(bool loop) {
    if (loop == _loop) return;
    _loop = loop;
    Push();
}

void AudioSource::SetSpatialBlend(float spatialBlend) {
    if (Finite(spatialBlend, *this, "spatial blend")) _spatialBlend = std::clamp(spatialBlend, 0.0f, 1.0f);
}

void AudioSource::SetOutputAudioMixerGroup(AudioMixerGroup* group) {
    _outputAudioMixerGroup = group;
    // Registering with the mixer is what lets its SetFloat reach this source later; AddSource
    // ignores a source it already lists.
    if (group != nullptr)
        if (AudioMixer* mixer = group->audioMixer()) mixer->AddSource(this);
    Push();
}

VoiceSettings AudioSource::Settings() const {
    const AudioMixerGroup* group = _outputAudioMixerGroup.Get();
    // Volume 0.5 in a group at -20 dB under a master at 0 dB gives 0.5 x 0.1 = 0.05. A group above
    // 0 dB can push the product past 1.
    return VoiceSettings{.volume = _volume * (group != nullptr ? group->Gain() : 1.0f), .pitch = _pitch, .loop = _loop};
}

void AudioSource::Push() {
    if (_voice != 0) AudioBackend::Current().Change(_voice, Settings());
}

void AudioSource::RefreshVolume() { Push(); }

// The id stays set after a clip runs out by itself, so a nonzero _voice is not enough and the back
// end has to be asked.
bool AudioSource::IsPlaying() const { return _voice != 0 && AudioBackend::Current().IsPlaying(_voice); }

void AudioSource::Play() {
    // Comes before the checks, so a Play that can't start still ends the earlier voice and clears
    // the paused flag.
    Stop();
    const AudioClip* clip = _clip.Get();
    if (clip == nullptr || !clip->IsLoaded() || !IsActiveAndEnabled()) return;
    _voice = AudioBackend::Current().Play(clip->Info(), Settings());
}

void AudioSource::Stop() {
    if (_voice != 0) AudioBackend::Current().Stop(_voice);
    _voice = 0;
    _paused = false;
}

void AudioSource::Pause() {
    if (_voice == 0 || _paused) return;
    _paused = true;
    AudioBackend::Current().Pause(_voice);
}

void AudioSource::UnPause() {
    if (_voice == 0 || !_paused) return;
    _paused = false;
    AudioBackend::Current().Resume(_voice);
}

TweenHandle AudioSource::DOFade(float endValue, float duration) {
    // The callbacks hold a handle, not a bare pointer: once the source is gone the getter reads 0
    // and the setter does nothing. Steps go through SetVolume, so they are clamped and reach the
    // voice.
    const Ref<AudioSource> self(this);
    TweenHandle tween = Tweens::To([self] { return self ? self->Volume() : 0.0f; },
                                   [self](float volume) {
                                       if (AudioSource* source = self.Get()) source->SetVolume(volume);
                                   },
                                   endValue, duration);
    tween.SetTarget(this);
    return tween;
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Stop(); }

}  // namespace engine
