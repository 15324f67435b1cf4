#pragma once
// The angular drive a body part's joint takes in one fighter state; Default is limp (no spring,
// no damper, no force cap).
#include <limits>

#include "engine/physics/Joint.h"

struct CustomJointDrive {
    static void DeclareFields(engine::FieldList<CustomJointDrive>& fields);

    float PositionSpring = 0;
    float PositionDamper = 0;
    float MaximumForce = std::numeric_limits<float>::infinity();

    static CustomJointDrive Default() { return {}; }
    engine::JointDrive ToJointDrive() const { return {PositionSpring, PositionDamper, MaximumForce}; }
};
