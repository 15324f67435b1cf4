/*
 * Keeps a list of particle systems stored with the content; Awake scans the object's hierarchy
 * only when that list is empty, so a list set by hand is kept.
 */
#include "framework/pools/ParticleContainer.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"

ENGINE_REGISTER(ParticleContainer);

void ParticleContainer::DeclareFields(engine::FieldList<ParticleContainer>& fields) {
    fields.Add("_particles", &ParticleContainer::_particles);
}

void ParticleContainer::Reset() {
    _particles.clear();
    for (engine::ParticleSystem* system : GetGameObject()->GetComponentsInChildren<engine::ParticleSystem>(true))
        _particles.emplace_back(system);
}

void ParticleContainer::Awake() {
    if (_particles.empty()) Reset();
}
