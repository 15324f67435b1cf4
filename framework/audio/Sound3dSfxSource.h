#pragma once
// An effect whose loudness falls with distance: each frame while it has a source, the volume is
// _volumeCurve(t) with t = 1 - (distance from the level's playable centre point to this
// collider's transform position) / radius, and 0 when t <= 0, when there is no level (no
// centre point) or no radius. The radius is half the X size of the collider's bounds, read
// once when the component starts (the collider stays a disabled trigger). Letting the source
// go (Stop, destruction, or disabling with DisableType::Stop) asks the effects channel to fade
// it out and forgets it without touching its volume, so a far sound fades from its own quiet
// volume. A source that became free (its sound ended) is just forgotten. With _loop the sound starts one frame after
// the component starts; the pending start dies with the component.
#include "engine/core/Routine.h"
#include "engine/math/AnimationCurve.h"
#include "engine/physics/Collider.h"
#include "framework/audio/AudioSystemAudioSource.h"
#include "framework/audio/AudioSystemUnit.h"
#include "framework/audio/DisableType.h"

class Sound3dSfxSource : public engine::Behaviour {
    ENGINE_CLASS(Sound3dSfxSource, engine::Behaviour)

public:
    static void DeclareFields(engine::FieldList<Sound3dSfxSource>& fields);

    void Play();
    void Stop();
    void SetSounds(AudioSystemUnit* unit) { _currentAudioUnit = unit; }
    // The source plays on, no longer followed.
    void ForgetPreviousUnit() { _unit = nullptr; }
    float Volume() const { return _volume; }
    // Also the playing source's volume.
    void SetVolume(float volume);
    bool IsPlaying() const;

    float Radius() const { return _size; }
    AudioSystemAudioSource* Unit() const { return _unit.Get(); }

    // What the editor would do: a missing collider is taken from this object, or a disabled sphere
    // trigger is added.
    void OnValidate() override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void EnsureCollider();
    void LetGo();
    float VolumeNow() const;

    engine::Ref<AudioSystemUnit> _sound;
    engine::AnimationCurve _volumeCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
    engine::Ref<engine::Collider> _sourceCollider;
    bool _loop = false;
    DisableType _disableType = DisableType::ForgetUnit;

    engine::Ref<AudioSystemUnit> _currentAudioUnit;
    engine::Ref<AudioSystemAudioSource> _unit;
    float _volume = 0;
    float _size = 0;
    engine::RoutineHandle _loopStart;
};
