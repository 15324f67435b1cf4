#pragma once
// One preset of the camera controller: where the camera sits relative to its target, how it
// turns, how fast it follows, and how a switch to it runs. Plain data made in the editor; the
// controller copies the preset it switches to, so later edits of the list do not reach a
// running switch. The defaults are those of a new preset.
#include <string>

#include "engine/core/ClassInfo.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector3.h"
#include "framework/camera/CameraCustomSwitchSettings.h"
#include "framework/values/MinMaxFloat.h"
#include "framework/values/UnityUpdateType.h"
#include "framework/values/VectorAxis.h"

struct CameraInfo {
    std::string Type;              // the preset's key
    engine::Vector3 PositionOffset;  // of the camera from its target
    engine::Vector3 Angle;           // degrees, held while there is no look target
    float FollowSpeed = 0;           // follow factor per second
    float LookSpeed = 0;             // turn factor per second
    float switchDuration = 0;        // seconds
    VectorAxis SwitchAxis = VectorAxis::All;  // axes of the offset a switch keeps (the others become 0)
    CameraCustomSwitchSettings SwitchSettings;
    engine::AnimationCurve SwitchPositionCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
    engine::AnimationCurve SwitchRotationCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
    bool UseUnscaledSwitch = false;  // the switch tweens run on real time (its completion does not)
    float SmoothSpeedsChangeDurationAfterSwitch = 0;  // seconds
    engine::AnimationCurve SmoothSpeedsChangeCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
    bool useGlobal = true;            // Position and Rotation are world values, else local ones
    bool IsUnscaleFollowTime = true;  // following uses the real frame time
    bool IsUnscaleLookTime = true;    // turning uses the real frame time
    bool IsOrtographic = false;
    UnityUpdateType UpdateType = UnityUpdateType::Late;
    bool ShouldClampDeltaTime = false;
    MinMaxFloat ClampFollowDeltaTime;
    MinMaxFloat ClampLookDeltaTime;

    static void DeclareFields(engine::FieldList<CameraInfo>& fields);
};
