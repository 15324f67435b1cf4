/*
 * Binds each fog setting to a text key of the same name, so that a fog record can be read as
 * stored data.
 */
#include "framework/values/FogConfiguration.h"

#include "engine/core/FieldCodec.h"

void FogConfiguration::DeclareFields(engine::FieldList<FogConfiguration>& fields) {
    fields.Add("IsFog", &FogConfiguration::IsFog)
        .Add("Color", &FogConfiguration::Color)
        .Add("Mode", &FogConfiguration::Mode)
        .Add("Density", &FogConfiguration::Density)
        .Add("Start", &FogConfiguration::Start)
        .Add("End", &FogConfiguration::End);
}
