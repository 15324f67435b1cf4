#pragma once
// A requested time-scale change: the target scale and how many real seconds the switch takes
// (0: at once). A value record, readable from settings assets.
#include "engine/core/ClassInfo.h"

struct TimeChangeInfo {
    float TimeScale = 1;
    float SwitchDuration = 0;

    static void DeclareFields(engine::FieldList<TimeChangeInfo>& fields);

    static TimeChangeInfo DefaultForce() { return {1.0f, 0.0f}; }
    static TimeChangeInfo Default() { return {1.0f, 0.5f}; }
    static TimeChangeInfo DefaultSlowMo() { return {0.05f, 0.5f}; }
    static TimeChangeInfo DefaultSlowMoForce() { return {0.05f, 0.0f}; }
};
