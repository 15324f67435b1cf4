#pragma once
// A push delivered over several frames: the impulse, the frame count and the piece it goes to.
#include "engine/math/Vector3.h"
#include "engine/physics/Rigidbody.h"

struct CharacterPushInfo {
    static void DeclareFields(engine::FieldList<CharacterPushInfo>& fields);

    engine::Vector3 Force;
    int Iterations = 1;
    engine::Ref<engine::Rigidbody> DamagedRigidbody;
};
