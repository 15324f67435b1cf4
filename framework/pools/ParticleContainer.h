#pragma once
// The particle systems of an effect object and its children, listed once. A list the content
// leaves empty is filled when the component is created.
#include <vector>

#include "engine/particles/ParticleSystem.h"

class ParticleContainer : public engine::Behaviour {
    ENGINE_CLASS(ParticleContainer, engine::Behaviour)

public:
    static void DeclareFields(engine::FieldList<ParticleContainer>& fields);

    const std::vector<engine::Ref<engine::ParticleSystem>>& Particles() const { return _particles; }
    // Lists every particle system of the object and its children again.
    void Reset();

    void Awake() override;

private:
    std::vector<engine::Ref<engine::ParticleSystem>> _particles;
};
