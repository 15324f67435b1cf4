#pragma once
// One limit of a RigidbodyClamper: the quantity and its largest magnitude (metres per second
// for velocity, radians per second for angular velocity).
#include "engine/core/ClassInfo.h"
#include "framework/helpers/ClampType.h"

struct ClampInfo {
    ClampType Type = ClampType::None;
    float MaxValue = 0;

    static void DeclareFields(engine::FieldList<ClampInfo>& fields);
};
