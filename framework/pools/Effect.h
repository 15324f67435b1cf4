#pragma once
// A list of particle systems replayed together (a re-triggered hit flash, a level-up burst).
// The list is content; ReloadParticleSystems rebuilds it from the object and its children.
#include <vector>

#include "engine/particles/ParticleSystem.h"

class Effect : public engine::Behaviour {
    ENGINE_CLASS(Effect, engine::Behaviour)

public:
    static void DeclareFields(engine::FieldList<Effect>& fields);

    // In list order: stop each system, then play it again with its children.
    void Replay();
    // Lists every particle system of the object and its children again.
    void ReloadParticleSystems();
    const std::vector<engine::Ref<engine::ParticleSystem>>& ParticleSystems() const { return particleSystems; }

private:
    std::vector<engine::Ref<engine::ParticleSystem>> particleSystems;
};
