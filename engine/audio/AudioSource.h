#pragma once
// A sound source on a game object: plays its clip through the runtime's audio back end, one
// voice at a time. Play starts the clip from its beginning (stopping the voice before);
// Stop ends the voice; Pause keeps its place and UnPause plays on from there. IsPlaying is
// false while paused, after Stop, and once a clip that does not loop has played to its end
// (the back end's real time, unaffected by the time scale). A clip that is missing or was not
// loaded plays nothing, without a further error line. Volume is kept within 0..1, spatial
// blend within 0..1; a non-finite volume or pitch is one error line and changes nothing. The
// voice plays at volume x the output group's gain; changes of volume, pitch, loop and the
// group's gain reach a playing voice at once. Disabling or destroying the source stops it.
// Spatial blend is stored only: the engine plays every sound flat, and programs that want
// loudness by distance compute it themselves. Main thread only.
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/core/Component.h"
#include "engine/tween/TweenHandle.h"

namespace engine {

class AudioSource : public Behaviour {
    ENGINE_CLASS(AudioSource, Behaviour)

public:
    static void DeclareFields(FieldList<AudioSource>& fields);

    AudioClip* Clip() const { return _clip.Get(); }
    // Takes effect at the next Play.
    void SetClip(AudioClip* clip) { _clip = clip; }
    float Volume() const { return _volume; }
    void SetVolume(float volume);
    float Pitch() const { return _pitch; }
    void SetPitch(float pitch);
    bool Loop() const { return _loop; }
    void SetLoop(bool loop);
    float SpatialBlend() const { return _spatialBlend; }
    void SetSpatialBlend(float spatialBlend);
    AudioMixerGroup* OutputAudioMixerGroup() const { return _outputAudioMixerGroup.Get(); }
    void SetOutputAudioMixerGroup(AudioMixerGroup* group);

    bool IsPlaying() const;
    void Play();
    void Stop();
    void Pause();
    void UnPause();

    // A tween of the volume to endValue over duration scaled seconds; it dies with the source.
    TweenHandle DOFade(float endValue, float duration);

    // The back end's voice, 0 when none; for tests and tools.
    VoiceId Voice() const { return _voice; }
    // Sends the volume the voice should have now (the mixer calls it when a gain changes).
    void RefreshVolume();

    void OnDisable() override;
    void OnDestroy() override;

private:
    VoiceSettings Settings() const;
    void Push();

    Ref<AudioClip> _clip;
    float _volume = 1;
    float _pitch = 1;
    bool _loop = false;
    float _spatialBlend = 0;
    Ref<AudioMixerGroup> _outputAudioMixerGroup;
    VoiceId _voice = 0;
    bool _paused = false;
};

}  // namespace engine
