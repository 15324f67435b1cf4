#pragma once
// One quality entry of DeviceSpecificSettingsStorage: it serves devices with less memory
// than MaxSystemMemory.
#include <string>

#include "engine/core/ClassInfo.h"

struct DeviceSpecificInfo {
    std::string QualityName;
    bool ShouldConsiderWeak = false;
    // A render pipeline asset; may be empty.
    engine::Ref<engine::Object> PipelineAsset;
    float MaxSystemMemory = 0;  // megabytes

    static void DeclareFields(engine::FieldList<DeviceSpecificInfo>& fields);
};
