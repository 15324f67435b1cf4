/*
 * Switches one particle system on or off and publishes the component that woke last, so other code
 * can reach it without a reference.
 */
#include "framework/pools/CompleteParticles.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/Runtime.h"

ENGINE_REGISTER(CompleteParticles);

namespace {

struct PublishedInstance {
    engine::Ref<CompleteParticles> instance;
};

}  // namespace

void CompleteParticles::DeclareFields(engine::FieldList<CompleteParticles>& fields) {
    fields.Add("particle", &CompleteParticles::particle);
}

// Only looks the service up, so asking before the first Awake answers null and creates nothing.
CompleteParticles* CompleteParticles::Instance() {
    const PublishedInstance* published = engine::Runtime::Current().FindService<PublishedInstance>();
    return published != nullptr ? published->instance.Get() : nullptr;
}

void CompleteParticles::SetActiveParticles(bool isEnable) {
    engine::ParticleSystem* system = particle.Get();
    if (system == nullptr) return;
    if (isEnable) {
        system->Play(true);
    } else {
        system->Stop();
    }
}

// Overwrites the earlier instance. If this one is later destroyed, the earlier one does not come
// back.
void CompleteParticles::Awake() { engine::Runtime::Current().Service<PublishedInstance>().instance = this; }
