#pragma once
// Settings asset: quality entries ordered by rising memory. The entry for this device is
// chosen on first use from the system memory size and cached for the run.
#include "engine/content/Asset.h"
#include <optional>
#include <vector>

#include "engine/core/ClassInfo.h"
#include "framework/values/DeviceSpecificInfo.h"
#include "framework/values/MultiPlatformInfo.h"

class DeviceSpecificSettingsStorage : public engine::Asset {
    ENGINE_CLASS(DeviceSpecificSettingsStorage, engine::Asset)

public:
    std::vector<DeviceSpecificInfo> QualityInfos;

    // Chooses on first use (or while QualityIndex is below 0). An empty list yields a
    // default entry with an error line.
    const DeviceSpecificInfo& CurrentDeviceSpecific();
    // -1 before the first choice.
    int QualityIndex() const { return _qualityIndex; }
    // The first entry whose MaxSystemMemory is above memoryMB, else the last one.
    const DeviceSpecificInfo& ChooseFor(float memoryMB);

    static void DeclareFields(engine::FieldList<DeviceSpecificSettingsStorage>& fields);

private:
    std::optional<DeviceSpecificInfo> _currentDeviceSpecific;
    int _qualityIndex = -1;
};

class MultiPlatformDeviceSpecificSettingsStorage : public MultiPlatformInfo<engine::Ref<DeviceSpecificSettingsStorage>> {
public:
    MultiPlatformDeviceSpecificSettingsStorage() = default;
    MultiPlatformDeviceSpecificSettingsStorage(engine::Ref<DeviceSpecificSettingsStorage> android,
                                               engine::Ref<DeviceSpecificSettingsStorage> ios)
        : MultiPlatformInfo(android, ios) {}
    static void DeclareFields(engine::FieldList<MultiPlatformDeviceSpecificSettingsStorage>& fields);
};
