/*
 * Runs a particle emitter: LateUpdate passes the scaled or unscaled frame time to Simulate, which
 * ages and moves the living particles, drops the expired ones and works out how many new ones to
 * ask of Emit. Play, Stop, Clear and IsAlive gather systems through SelfAndChildren, then act on
 * them one by one. PlaySelf resets the cycle state that Simulate advances: _time, the fractional
 * _emissionDebt and the pending burst. The setters keep durations, rates and counts in range,
 * since Simulate divides by _duration without checking it.
 */
#include "engine/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/core/Runtime.h"

namespace engine {

ENGINE_REGISTER(ParticleSystem);

void ParticleSystem::DeclareFields(FieldList<ParticleSystem>& fields) {
    // Fields with a restricted range are bound to their setters, so values arriving this way meet
    // the same checks as values set from code.
    fields.AddAccessor("duration", &ParticleSystem::Duration, &ParticleSystem::SetDuration)
        .Add("looping", &ParticleSystem::_looping)
        .AddAccessor("startLifetime", &ParticleSystem::StartLifetime, &ParticleSystem::SetStartLifetime)
        .AddAccessor("startSpeed", &ParticleSystem::StartSpeed, &ParticleSystem::SetStartSpeed)
        .AddAccessor("rateOverTime", &ParticleSystem::RateOverTime, &ParticleSystem::SetRateOverTime)
        .AddAccessor("burstCount", &ParticleSystem::BurstCount, &ParticleSystem::SetBurstCount)
        .AddAccessor("maxParticles", &ParticleSystem::MaxParticles, &ParticleSystem::SetMaxParticles)
        .Add("playOnAwake", &ParticleSystem::_playOnAwake)
        .Add("useUnscaledTime", &ParticleSystem::_useUnscaledTime)
        .Add("sortingLayerName", &ParticleSystem::_sortingLayerName)
        .Add("sortingOrder", &ParticleSystem::_sortingOrder);
}

namespace {

// A bad value is reported once and replaced, so the simulation never sees NaN or a negative
// count (a NaN duration would stop a looping cycle from ever wrapping).
float Checked(const ParticleSystem& system, const char* property, float value, float minimum, float fallback) {
    // Tested first, because NaN < minimum is false and would slip through.
    if (std::isnan(value)) {
        LogError("ParticleSystem " + system.GetName() + ": " + property + " is not a number; using " + std::to_string(fallback));
        return fallback;
    }
    if (value < minimum) {
        LogError("ParticleSystem " + system.GetName() + ": " + property + " " + std::to_string(value) + " is below " +
                 std::to_string(minimum) + "; using " + std::to_string(minimum));
        return minimum;
    }
    return value;
}

}  // namespace

// The current value is the fallback, so NaN leaves the duration as it was.
void ParticleSystem::SetDuration(float seconds) { _duration = Checked(*this, "duration", seconds, MinDuration, _duration); }

void ParticleSystem::SetStartLifetime(float seconds) {
    _startLifetime = Checked(*this, "startLifetime", seconds, 0, _startLifetime);
}

void ParticleSystem::SetStartSpeed(float speed) {
    if (std::isnan(speed)) {
        LogError("ParticleSystem " + GetName() + ": startSpeed is not a number; kept " + std::to_string(_startSpeed));
        return;
    }
    // Negative speeds are allowed and send particles backwards.
    _startSpeed = speed;
}

void ParticleSystem::SetRateOverTime(float rate) { _rateOverTime = Checked(*this, "rateOverTime", rate, 0, _rateOverTime); }

void ParticleSystem::SetBurstCount(int count) {
    if (count < 0) LogError("ParticleSystem " + GetName() + ": burstCount " + std::to_string(count) + " is below 0; using 0");
    _burstCount = std::max(count, 0);
}

void ParticleSystem::SetMaxParticles(int count) {
    if (count < 0) LogError("ParticleSystem " + GetName() + ": maxParticles " + std::to_string(count) + " is below 0; using 0");
    _maxParticles = std::max(count, 0);
    // Emit appends at the end, so lowering the limit removes the newest particles.
    if (static_cast<int>(_particles.size()) > _maxParticles) _particles.resize(static_cast<std::size_t>(_maxParticles));
}

std::vector<ParticleSystem*> ParticleSystem::SelfAndChildren(bool withChildren) const {
    if (!withChildren || GetGameObject() == nullptr) return {const_cast<ParticleSystem*>(this)};
    // Inactive systems below are skipped, as they cannot run; this one always answers first.
    std::vector<ParticleSystem*> systems = GetGameObject()->GetComponentsInChildren<ParticleSystem>();
    // Removed and then reinserted, so this system appears exactly once whether or not the search
    // found it.
    std::erase(systems, this);
    systems.insert(systems.begin(), const_cast<ParticleSystem*>(this));
    return systems;
}

void ParticleSystem::Play(bool withChildren) {
    for (ParticleSystem* system : SelfAndChildren(withChildren)) system->PlaySelf();
}

void ParticleSystem::PlaySelf() {
    // A system still playing is left alone, so restarting it from time 0 needs a Stop first.
    if (!IsActiveAndEnabled() || _isPlaying) return;
    _isPlaying = true;
    _isEmitting = true;
    _time = 0;
    _emissionDebt = 0;
    _cycleStartPending = true;
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
    for (ParticleSystem* system : SelfAndChildren(withChildren)) system->StopSelf(behavior);
}

void ParticleSystem::StopSelf(ParticleSystemStopBehavior behavior) {
    _isPlaying = false;
    _isEmitting = false;
    _cycleStartPending = false;
    // Without clearing, the leftover particles go on moving in Simulate until they expire, and
    // IsAlive stays true for them.
    if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) _particles.clear();
}

void ParticleSystem::Clear(bool withChildren) {
    for (ParticleSystem* system : SelfAndChildren(withChildren)) system->_particles.clear();
}

bool ParticleSystem::IsAlive(bool withChildren) const {
    for (const ParticleSystem* system : SelfAndChildren(withChildren))
        if (system->_isEmitting || !system->_particles.empty()) return true;
    return false;
}

void ParticleSystem::OnEnable() {
    if (_playOnAwake) PlaySelf();
}

void ParticleSystem::OnDisable() { StopSelf(ParticleSystemStopBehavior::StopEmittingAndClear); }

void ParticleSystem::LateUpdate() {
    const engine::Time& clock = Runtime::Current().GetTime();
    Simulate(_useUnscaledTime ? clock.UnscaledDeltaTime() : clock.DeltaTime());
}

void ParticleSystem::Simulate(float deltaTime) {
    // Also rejects NaN. While time is paused nothing changes, and a pending burst waits for the
    // first positive step.
    if (!(deltaTime > 0)) return;
    for (Particle& particle : _particles) {
        // Ageing comes before emission, so new particles begin with their full lifetime at the
        // emitter.
        particle.remainingLifetime -= deltaTime;
        particle.position = particle.position + particle.velocity * deltaTime;
    }
    std::erase_if(_particles, [](const Particle& particle) { return particle.remainingLifetime <= 0; });

    if (_isEmitting) {
        int count = 0;
        if (_cycleStartPending) {
            count += _burstCount;
            _cycleStartPending = false;
        }
        // Time spent past the end of the cycle emits nothing when not looping.
        const float emittingTime = _looping ? deltaTime : std::min(deltaTime, std::max(_duration - _time, 0.0f));
        // Fractions carry over: at rate 10 and steps of 0.25 s the debt is 2.5, which emits 2 and
        // keeps 0.5, so the next step emits 3.
        _emissionDebt += _rateOverTime * emittingTime;
        _time += deltaTime;
        if (_time >= _duration) {
            if (_looping) {
                // A long step may span several cycles; each cycle brings its burst.
                const float cycles = std::floor(_time / _duration);
                // With duration 1, _time 0.5 and a step of 2, _time reaches 2.5: two cycles end,
                // two bursts are added and 0.5 remains.
                _time = std::fmod(_time, _duration);
                // Capped as a float before the cast, since converting a float beyond the range of
                // int is undefined.
                count += static_cast<int>(std::min(cycles * static_cast<float>(_burstCount), static_cast<float>(_maxParticles)));
            } else {
                _time = _duration;
                // The count gathered in this step is still emitted below.
                _isEmitting = false;
            }
        }
        const float whole = std::floor(_emissionDebt);
        _emissionDebt -= whole;
        count += static_cast<int>(std::min(whole, static_cast<float>(_maxParticles)));
        Emit(count);
    }
    // A run that ends by itself counts as playing until its last particle is gone; until then
    // PlaySelf returns early.
    if (_isPlaying && !_isEmitting && _particles.empty()) _isPlaying = false;
}

void ParticleSystem::Emit(int count) {
    // Particles beyond the room left are dropped, not postponed, as the debt has already been
    // reduced.
    const int room = _maxParticles - static_cast<int>(_particles.size());
    count = std::min(count, room);
    // A particle born with no lifetime never shows.
    if (count <= 0 || _startLifetime <= 0) return;
    const Transform& transform = GetTransform();
    // All copies share one position and velocity taken at this moment; turning the emitter later
    // does not steer them.
    const Particle particle{transform.GetPosition(), transform.Forward() * _startSpeed, _startLifetime};
    _particles.insert(_particles.end(), static_cast<std::size_t>(count), particle);
}

}  // namespace engine
