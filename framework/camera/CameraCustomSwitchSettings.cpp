/*
 * Pairs each field of the switch override with a text name for the field codec; the texts are
 * separate strings, so renaming a member leaves its text unchanged.
 */
#include "framework/camera/CameraCustomSwitchSettings.h"

#include "engine/core/FieldCodec.h"

void CameraCustomSwitchSettings::DeclareFields(engine::FieldList<CameraCustomSwitchSettings>& fields) {
    fields.Add("PrevCameraTypes", &CameraCustomSwitchSettings::PrevCameraTypes)
        .Add("SwitchDuration", &CameraCustomSwitchSettings::SwitchDuration)
        .Add("SwitchFollowSpeed", &CameraCustomSwitchSettings::SwitchFollowSpeed)
        .Add("SwitchLookSpeed", &CameraCustomSwitchSettings::SwitchLookSpeed);
}
