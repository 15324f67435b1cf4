#pragma once
// Whether a body part is simulated (dynamic, colliding) or carried (kinematic, collider off).
#include "engine/content/Asset.h"

class CollisionEntityPhysicsSettings : public engine::Asset {
    ENGINE_CLASS(CollisionEntityPhysicsSettings, engine::Asset)

public:
    static void DeclareFields(engine::FieldList<CollisionEntityPhysicsSettings>& fields);

    bool IsPhysicsActive = false;
};
