/*
 * Builds the table of named fields through which a camera preset is described to the field codec.
 * Each entry ties a text to a member pointer, and the nested switch override has a table of its
 * own.
 */
#include "framework/camera/CameraInfo.h"

#include "engine/core/FieldCodec.h"

void CameraInfo::DeclareFields(engine::FieldList<CameraInfo>& fields) {
    // The texts match the members letter for letter, including the lower-case start of
    // "switchDuration" and "useGlobal" and the spelling "IsOrtographic". A text changed here no
    // longer matches data stored under the old one, and a new member needs its own entry to be in
    // the table.
    fields.Add("Type", &CameraInfo::Type)
        .Add("PositionOffset", &CameraInfo::PositionOffset)
        .Add("Angle", &CameraInfo::Angle)
        .Add("FollowSpeed", &CameraInfo::FollowSpeed)
        .Add("LookSpeed", &CameraInfo::LookSpeed)
        .Add("switchDuration", &CameraInfo::switchDuration)
        .Add("SwitchAxis", &CameraInfo::SwitchAxis)
        .Add("SwitchSettings", &CameraInfo::SwitchSettings)
        .Add("SwitchPositionCurve", &CameraInfo::SwitchPositionCurve)
        .Add("SwitchRotationCurve", &CameraInfo::SwitchRotationCurve)
        .Add("UseUnscaledSwitch", &CameraInfo::UseUnscaledSwitch)
        .Add("SmoothSpeedsChangeDurationAfterSwitch", &CameraInfo::SmoothSpeedsChangeDurationAfterSwitch)
        .Add("SmoothSpeedsChangeCurve", &CameraInfo::SmoothSpeedsChangeCurve)
        .Add("useGlobal", &CameraInfo::useGlobal)
        .Add("IsUnscaleFollowTime", &CameraInfo::IsUnscaleFollowTime)
        .Add("IsUnscaleLookTime", &CameraInfo::IsUnscaleLookTime)
        .Add("IsOrtographic", &CameraInfo::IsOrtographic)
        .Add("UpdateType", &CameraInfo::UpdateType)
        .Add("ShouldClampDeltaTime", &CameraInfo::ShouldClampDeltaTime)
        .Add("ClampFollowDeltaTime", &CameraInfo::ClampFollowDeltaTime)
        .Add("ClampLookDeltaTime", &CameraInfo::ClampLookDeltaTime);
}
