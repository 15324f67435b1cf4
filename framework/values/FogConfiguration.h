#pragma once
// The fog of a location, applied to the renderer when the location's level is built.
// Distances are world units from the camera; Density serves the exponential modes.
#include "engine/core/ClassInfo.h"
#include "engine/math/FogMode.h"
#include "engine/math/Color.h"

struct FogConfiguration {
    bool IsFog = false;
    engine::Color Color;
    engine::FogMode Mode = engine::FogMode::Linear;
    float Density = 0;
    float Start = 0;
    float End = 0;

    static void DeclareFields(engine::FieldList<FogConfiguration>& fields);
};
