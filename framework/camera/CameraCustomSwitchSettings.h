#pragma once
// The override of a camera preset's switch used when the camera comes from one of the listed
// presets: its own duration and the speeds held during the switch.
#include <string>
#include <vector>

#include "engine/core/ClassInfo.h"

struct CameraCustomSwitchSettings {
    std::vector<std::string> PrevCameraTypes;
    float SwitchDuration = 0;  // seconds
    float SwitchFollowSpeed = 0;
    float SwitchLookSpeed = 0;

    static void DeclareFields(engine::FieldList<CameraCustomSwitchSettings>& fields);
};
