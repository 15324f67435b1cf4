#pragma once
// The fog of a location, applied to the renderer when the location's level is built.
// Distances are world units from the camera; Density serves the exponential modes.
#include "engine/core/ClassInfo.h"
#include "engine/math/FogMode.h"
#include "engine/math/MathJson.h"

struct FogConfiguration {
    bool IsFog = false;
    engine::Color Color;
    engine::FogMode Mode = engine::FogMode::Linear;
    float Density = 0;
    float Start = 0;
    float End = 0;

    static void DeclareFields(engine::FieldList<FogConfiguration>& fields) {
        fields.Add("IsFog", &FogConfiguration::IsFog)
            .Add("Color", &FogConfiguration::Color)
            .Add("Mode", &FogConfiguration::Mode)
            .Add("Density", &FogConfiguration::Density)
            .Add("Start", &FogConfiguration::Start)
            .Add("End", &FogConfiguration::End);
    }
};
