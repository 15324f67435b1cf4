/*
 * Binds the members of a quality entry to text keys, so that entries can be read as part of the
 * storage's QualityInfos list.
 */
#include "framework/values/DeviceSpecificInfo.h"

#include "engine/core/FieldCodec.h"

void DeviceSpecificInfo::DeclareFields(engine::FieldList<DeviceSpecificInfo>& fields) {
    fields.Add("QualityName", &DeviceSpecificInfo::QualityName)
        .Add("ShouldConsiderWeak", &DeviceSpecificInfo::ShouldConsiderWeak)
        .Add("PipelineAsset", &DeviceSpecificInfo::PipelineAsset)
        .Add("MaxSystemMemory", &DeviceSpecificInfo::MaxSystemMemory);
}
