#pragma once
// The kind of a bot, marked in the template; the enemy implementation sets EnemyImplementation
// and initialises it last, and disposes it last.
#include "engine/core/Component.h"

class EnemyImplementation;

class SpecificEnemy : public engine::Behaviour {
    ENGINE_CLASS(SpecificEnemy, engine::Behaviour)

public:
    engine::Ref<::EnemyImplementation> EnemyImplementation;

    virtual void Dispose() {}
    virtual void Initialize() {}
};
