#pragma once
// Puts a device quality entry into effect: the runtime's quality level and render pipeline.
// Nothing calls it at start-up; the weak-device flag is the only part the game reads.
#include "framework/values/DeviceSpecificSettingsStorage.h"

class QualityUtility {
public:
    static void ApplyQuality(DeviceSpecificSettingsStorage& storage);
    static void ApplyQuality(const DeviceSpecificInfo& info, int index);
};
