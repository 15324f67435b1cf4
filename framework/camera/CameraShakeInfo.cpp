/*
 * Names the four values of a shake for the field codec, so a shake can be described as data.
 */
#include "framework/camera/CameraShakeInfo.h"

#include "engine/core/FieldCodec.h"

void CameraShakeInfo::DeclareFields(engine::FieldList<CameraShakeInfo>& fields) {
    fields.Add("Duration", &CameraShakeInfo::Duration)
        .Add("Amount", &CameraShakeInfo::Amount)
        .Add("DecreaseFactor", &CameraShakeInfo::DecreaseFactor)
        .Add("IsUnscale", &CameraShakeInfo::IsUnscale);
}
