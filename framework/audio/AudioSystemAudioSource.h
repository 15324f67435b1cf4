#pragma once
// One pooled sound source of a channel: an engine source and the unit it plays. It is busy from
// Play until its engine source ends, its fade-out finishes or it is resumed from a pause; a
// channel hands out only free sources. Stop fades out a unit with a soft stop (each frame,
// unless paused, the volume drops by StopFactor of the volume it had when Stop was called;
// StopFactor 0.2 ends in exactly 5 frames) and cuts any other at once; at the end the engine
// source stops, gets its starting volume back, the unit is forgotten and the stop callback
// runs, once. The fade is a routine on this component: deactivating the source ends a running
// fade at once, as if its last frame had come, so a source is never left stopping for good.
#include <functional>

#include "engine/audio/AudioSource.h"
#include "engine/core/Routine.h"
#include "framework/audio/AudioSystemUnit.h"

class AudioSystemAudioSource : public engine::Behaviour {
    ENGINE_CLASS(AudioSystemAudioSource, engine::Behaviour)

public:
    using Callback = std::function<void()>;

    static void DeclareFields(engine::FieldList<AudioSystemAudioSource>& fields);

    // Starts the unit (a fade that still runs is finished first). A unit with a pitch ramp
    // climbs one step and plays at the new pitch; otherwise pitch 1. A missing unit plays nothing.
    void Play(AudioSystemUnit* unit);
    // Nothing when a fade already runs or no unit was played.
    void Stop();
    void Pause();
    void Resume();
    // Runs once when the next stop ends; replaced by a later call, cleared when it has run.
    void SetOnStopped(Callback callback) { _onStopped = std::move(callback); }

    bool IsPlaying() const;
    bool IsFree() const { return !IsPlaying() && !_isStopping && !_isPaused; }
    bool IsStopping() const { return _isStopping; }
    bool IsPaused() const { return _isPaused; }
    engine::AudioSource* AudioSource() const { return _audioSource.Get(); }
    AudioSystemUnit* CurrentUnit() const { return _currentUnit.Get(); }

    // A missing engine source is taken from this object, or added.
    void Awake() override;
    void OnDisable() override;

private:
    engine::Routine FadeOut();
    // The stop's last step: stop, restore the volume, forget, then the callback.
    void FinishStop(float startVolume);

    engine::Ref<engine::AudioSource> _audioSource;
    engine::RoutineHandle _coroutine;
    Callback _onStopped;
    bool _isPaused = false;
    bool _isStopping = false;
    float _stopStartVolume = 0;
    engine::Ref<AudioSystemUnit> _currentUnit;
};
