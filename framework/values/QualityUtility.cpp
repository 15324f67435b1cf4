#include "framework/values/QualityUtility.h"

#include "engine/core/Device.h"

void QualityUtility::ApplyQuality(DeviceSpecificSettingsStorage& storage) {
    const DeviceSpecificInfo& info = storage.CurrentDeviceSpecific();
    ApplyQuality(info, storage.QualityIndex());
}

void QualityUtility::ApplyQuality(const DeviceSpecificInfo& info, int index) {
    engine::QualitySettings& quality = engine::CurrentQualitySettings();
    // The single render path has nothing expensive to defer, so the level applies at once.
    if (index >= 0) quality.level = index;
    if (info.PipelineAsset) quality.renderPipeline = info.PipelineAsset;
}
