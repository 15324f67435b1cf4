#pragma once
// A particle system switched on and off from elsewhere (a level's finish confetti). The last
// instance created publishes itself in Instance(), until a newer one is created; copies that
// never became active (a pool's hidden copy) are never published.
#include "engine/particles/ParticleSystem.h"

class CompleteParticles : public engine::Behaviour {
    ENGINE_CLASS(CompleteParticles, engine::Behaviour)

public:
    static void DeclareFields(engine::FieldList<CompleteParticles>& fields);

    // Null when none was created or the last one is destroyed.
    static CompleteParticles* Instance();

    // Plays or stops the particle system; nothing when none is set.
    void SetActiveParticles(bool isEnable);
    engine::ParticleSystem* Particle() const { return particle.Get(); }

    void Awake() override;

private:
    engine::Ref<engine::ParticleSystem> particle;
};
