/*
 * Picks the quality entry for a memory size and keeps a copy of it with its index. Later calls to
 * CurrentDeviceSpecific return that copy, while ChooseFor always searches again and replaces it,
 * which also changes what earlier returned references show.
 */
#include "framework/values/DeviceSpecificSettingsStorage.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/Device.h"
#include "engine/log/Log.h"

ENGINE_REGISTER(DeviceSpecificSettingsStorage);

void DeviceSpecificSettingsStorage::DeclareFields(engine::FieldList<DeviceSpecificSettingsStorage>& fields) {
    fields.Add("QualityInfos", &DeviceSpecificSettingsStorage::QualityInfos);
}

const DeviceSpecificInfo& DeviceSpecificSettingsStorage::CurrentDeviceSpecific() {
    if (_currentDeviceSpecific && _qualityIndex >= 0) return *_currentDeviceSpecific;
    return ChooseFor(static_cast<float>(engine::SystemMemoryMB()));
}

const DeviceSpecificInfo& DeviceSpecificSettingsStorage::ChooseFor(float memoryMB) {
    if (QualityInfos.empty()) {
        engine::LogError("DeviceSpecificSettingsStorage has no quality entries, using a default entry");
        // A negative index keeps the cache test failing, so entries added later are found on the
        // next call.
        _qualityIndex = -1;
        _currentDeviceSpecific = DeviceSpecificInfo{};
        return *_currentDeviceSpecific;
    }
    int index = static_cast<int>(QualityInfos.size()) - 1;
    for (int i = 0; i < static_cast<int>(QualityInfos.size()); ++i) {
        // Strictly above: with limits 2000 and 4000, 2000 MB picks index 1, and 5000 MB matches
        // none and keeps the last.
        if (QualityInfos[i].MaxSystemMemory > memoryMB) {
            index = i;
            break;
        }
    }
    _qualityIndex = index;
    _currentDeviceSpecific = QualityInfos[index];
    return *_currentDeviceSpecific;
}

void MultiPlatformDeviceSpecificSettingsStorage::DeclareFields(engine::FieldList<MultiPlatformDeviceSpecificSettingsStorage>& fields) {
    DeclarePlatformFields(fields);
}
