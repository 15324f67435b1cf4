/*
 * Restarts a stored list of particle systems together and can rebuild that list from the object's
 * hierarchy. Replay skips entries whose system is missing, so the others still play.
 */
#include "framework/pools/Effect.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"

ENGINE_REGISTER(Effect);

void Effect::DeclareFields(engine::FieldList<Effect>& fields) { fields.Add("particleSystems", &Effect::particleSystems); }

void Effect::Replay() {
    for (const engine::Ref<engine::ParticleSystem>& entry : particleSystems) {
        engine::ParticleSystem* system = entry.Get();
        if (system == nullptr) continue;
        system->Stop();
        system->Play(true);
    }
}

void Effect::ReloadParticleSystems() {
    // Cleared first, so that calling this again does not list a system twice.
    particleSystems.clear();
    for (engine::ParticleSystem* system : GetGameObject()->GetComponentsInChildren<engine::ParticleSystem>(true))
        particleSystems.emplace_back(system);
}
