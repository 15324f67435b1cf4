#pragma once
// A particle emitter simulated in the late phase of each frame, on scaled time unless its
// unscaled-time flag is set. Particles live in world space: they keep moving where they were
// emitted when the system moves. Emission runs over `duration` seconds per cycle (repeating
// while looping): a burst at the start of each cycle and a steady rate over it. New particles
// are born at the end of the step that emits them, at the transform's position, moving along
// its forward axis, and die once they have lived `startLifetime` seconds; nothing else kills
// them. An inactive system simulates nothing; deactivation stops and clears it, so a reused
// (pooled) copy starts clean, and activation plays it again when `playOnAwake` is set. Its
// place in the 2D sorting (layer name, then order) is kept as a renderer keeps it.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace engine {

enum class ParticleSystemStopBehavior { StopEmittingAndClear = 0, StopEmitting = 1 };

class ParticleSystem : public Component {
    ENGINE_CLASS(ParticleSystem, Component)

public:
    static void DeclareFields(FieldList<ParticleSystem>& fields);

    // Starts a cycle from time 0 unless already playing. With children, every active particle
    // system below plays too (this one first, then depth-first in sibling order).
    void Play(bool withChildren = true);
    // Ends emission; with StopEmitting the live particles finish their lifetime.
    void Stop(bool withChildren = true, ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
    void Clear(bool withChildren = true);

    // From Play until Stop, or until a non-looping cycle has ended and its particles are gone.
    bool IsPlaying() const { return _isPlaying; }
    bool IsEmitting() const { return _isEmitting; }
    bool IsStopped() const { return !_isPlaying && _particles.empty(); }
    // Emitting or holding live particles; with children, also any system below.
    bool IsAlive(bool withChildren = true) const;
    int ParticleCount() const { return static_cast<int>(_particles.size()); }
    // Seconds into the current cycle.
    float Time() const { return _time; }

    // Seconds of one cycle, at least MinDuration.
    float Duration() const { return _duration; }
    void SetDuration(float seconds);
    bool Loop() const { return _looping; }
    void SetLoop(bool looping) { _looping = looping; }
    // Seconds each particle lives; 0 or more.
    float StartLifetime() const { return _startLifetime; }
    void SetStartLifetime(float seconds);
    // Units per second along the emitter's forward axis.
    float StartSpeed() const { return _startSpeed; }
    void SetStartSpeed(float speed);
    // Particles per second while emitting; 0 or more.
    float RateOverTime() const { return _rateOverTime; }
    void SetRateOverTime(float rate);
    // Particles emitted at the start of every cycle; 0 or more.
    int BurstCount() const { return _burstCount; }
    void SetBurstCount(int count);
    // Emission beyond this many live particles is dropped; 0 or more.
    int MaxParticles() const { return _maxParticles; }
    void SetMaxParticles(int count);
    bool PlayOnAwake() const { return _playOnAwake; }
    void SetPlayOnAwake(bool play) { _playOnAwake = play; }
    bool UseUnscaledTime() const { return _useUnscaledTime; }
    void SetUseUnscaledTime(bool unscaled) { _useUnscaledTime = unscaled; }
    const std::string& SortingLayerName() const { return _sortingLayerName; }
    void SetSortingLayerName(std::string name) { _sortingLayerName = std::move(name); }
    int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }

    // Advances this system alone by `deltaTime` seconds (the frame does this in LateUpdate).
    void Simulate(float deltaTime);

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    static constexpr float MinDuration = 0.05f;

private:
    struct Particle {
        Vector3 position;
        Vector3 velocity;
        float remainingLifetime;
    };

    void PlaySelf();
    void StopSelf(ParticleSystemStopBehavior behavior);
    void Emit(int count);
    std::vector<ParticleSystem*> SelfAndChildren(bool withChildren) const;

    std::vector<Particle> _particles;
    float _duration = 5;
    bool _looping = true;
    float _startLifetime = 5;
    float _startSpeed = 5;
    float _rateOverTime = 10;
    int _burstCount = 0;
    int _maxParticles = 1000;
    bool _playOnAwake = true;
    bool _useUnscaledTime = false;
    std::string _sortingLayerName = "Default";
    int _sortingOrder = 0;

    float _time = 0;
    float _emissionDebt = 0;
    bool _isPlaying = false;
    bool _isEmitting = false;
    bool _cycleStartPending = false;
};

}  // namespace engine
