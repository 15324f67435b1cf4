#pragma once
// The level camera's controller: it moves its own object after a target with a position
// offset, turns towards a look target or holds a preset angle, switches between presets
// (`cameraInfos`) with tweened offsets, shakes, and tweens the size of `currentCamera`.
// Rules:
// - The camera moves once per frame in the phase of the current preset (`UpdateType`); with no
//   current preset nothing moves, shakes included.
// - Every switch, forced or not, first ends the previous one: its completion never runs, its
//   tweens and its pending speed reset stop. So at most one switch is pending and only the
//   latest switch callback can run.
// - A new shake replaces a running one and drops that shake's callback uncalled; a shake that
//   ends (its time runs out, BreakShake, Dispose) calls its own callback once.
// - The pending completion on DelayManager, the speed reset and every tween belong to this
//   controller: Dispose stops all of them and ends a running shake; tweens also die with the
//   object and delayed calls do nothing once it is gone.
// - A switch completes after its duration on scaled time even when its tweens run on real
//   time (`UseUnscaledSwitch`): in slow motion the completion comes late, at time scale 0 never.
// Main thread only.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/tween/TweenHandle.h"
#include "framework/camera/CameraInfo.h"
#include "framework/camera/CameraShakeInfo.h"
#include "framework/singletons/Lifecycle.h"
#include "framework/values/TweenInfo.h"
#include "framework/values/VectorAxis.h"

class CameraController : public engine::Behaviour, public IFullInititable {
    ENGINE_CLASS(CameraController, engine::Behaviour)

public:
    using Callback = std::function<void()>;

    static void DeclareFields(engine::FieldList<CameraController>& fields);

    void Initialize() override {}
    void Dispose() override;

    // The first preset of `cameraInfos` of exactly that type; an unknown type does nothing
    // and calls nothing. setupCallback runs before switchCallback: at once for a forced
    // switch, which sets the offsets and speeds at once (the camera gets there by following);
    // otherwise setupCallback at once and switchCallback when the switch completes.
    void SetNewCameraInfo(std::string_view type, Callback switchCallback = {}, Callback setupCallback = {},
                          bool isForce = false);
    // The same with a preset given by the caller (copied).
    void SetNewCameraInfo(const CameraInfo& info, Callback switchCallback = {}, Callback setupCallback = {},
                          bool isForce = false);
    // Snaps to the current preset's offset and angle at once.
    void Refresh();
    void Shake(Callback callback = {});
    void Shake(const CameraShakeInfo& info, Callback callback = {});
    void BreakShake();
    // Tweens CameraSize to info.Value over info.Duration (scaled time), eased by info.Curve;
    // with isForce it is set at once. The callback runs when the size is reached.
    void SwitchSize(const TweenInfo& info, Callback callback = {}, bool isForce = false);
    // One step of following, turning and shaking; the frame phases call it with the preset's
    // frame times.
    void UpdateCamera(float followDeltaTime, float lookDeltaTime);

    // The orthographic size when the camera is orthographic, else its field of view; 0 and
    // ignored without a camera.
    float CameraSize() const;
    void SetCameraSize(float size);
    engine::Transform* CurrentTarget() const { return _currentTarget.Get(); }
    // Keeps the camera where it is: the offset becomes the camera's distance to the new target.
    void SetCurrentTarget(engine::Transform* target);
    // Zero without a target.
    engine::Vector3 CurrentTargetPosition() const;
    engine::Vector3 TargetPosition() const;
    engine::Quaternion TargetRotation() const;
    // World values when the current preset's `useGlobal` (or there is no preset), else local.
    engine::Vector3 Position() const;
    void SetPosition(engine::Vector3 position);
    engine::Quaternion Rotation() const;
    void SetRotation(engine::Quaternion rotation);
    // Units backwards along the view, fixed at the moment it is set.
    float AdditionalPositionOffset() const { return _additionalOffset; }
    void SetAdditionalPositionOffset(float offset);
    bool UseTargetForwardForPosition() const { return _useTargetForwardForPosition; }
    void SetUseTargetForwardForPosition(bool value);
    engine::Vector3 CalculatePositionOffset(engine::Vector3 offset) const;
    engine::Vector3 CalculatePositionOffset(VectorAxis axis, engine::Vector3 offset) const;

    engine::Camera* CurrentCamera() const { return currentCamera.Get(); }
    // Null before the first switch; valid until the next one.
    const CameraInfo* CurrentCameraInfo() const { return _currentCameraInfo ? &*_currentCameraInfo : nullptr; }

    engine::Transform* CurrentLookTarget() const { return _currentLookTarget.Get(); }
    void SetCurrentLookTarget(engine::Transform* target) { _currentLookTarget = target; }
    bool UseLookForward() const { return _useLookForward; }
    void SetUseLookForward(bool value) { _useLookForward = value; }
    // Degrees.
    engine::Vector3 AdditionalRotationOffset() const { return _additionalRotationOffset; }
    void SetAdditionalRotationOffset(engine::Vector3 degrees) { _additionalRotationOffset = degrees; }
    float Scale() const { return _scale; }
    // A non-finite scale is reported and ignored.
    void SetScale(float scale);
    VectorAxis CurrentControlledPositionAxis() const { return _currentControlledPositionAxis; }
    void SetCurrentControlledPositionAxis(VectorAxis axis) { _currentControlledPositionAxis = axis; }
    VectorAxis CurrentControlledRotationAxis() const { return _currentControlledRotationAxis; }
    void SetCurrentControlledRotationAxis(VectorAxis axis) { _currentControlledRotationAxis = axis; }
    engine::Vector3 AdditionalPositionOffsetVector() const { return _additionalPositionOffsetVector; }
    void SetAdditionalPositionOffsetVector(engine::Vector3 offset) { _additionalPositionOffsetVector = offset; }

    // Run-time state, read-only.
    engine::Vector3 TargetPositionOffset() const { return _targetPositionOffset; }
    engine::Quaternion TargetRotationOffset() const { return _targetRotationOffset; }
    float CurrentFollowSpeed() const { return _currentFollowSpeed; }
    float CurrentLookSpeed() const { return _currentLookSpeed; }
    bool IsShake() const { return _isShake; }
    const CameraShakeInfo& CurrentShakeInfo() const { return _currentShakeInfo; }
    bool IsSwitchPending() const { return static_cast<bool>(_switchCompletion); }

    void OnValidate() override;
    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    void ApplyNewSettings(bool isForce, Callback switchCallback, Callback setupCallback);
    void CompleteSwitch(Callback switchCallback);
    void RestoreSpeeds();
    // Ends the running switch: its completion, its tweens and the pending speed reset.
    void StopSwitch();
    void ResetDefaults();
    bool UsesGlobal() const { return !_currentCameraInfo || _currentCameraInfo->useGlobal; }
    VectorAxis SwitchAxis() const { return _currentCameraInfo ? _currentCameraInfo->SwitchAxis : VectorAxis::All; }
    // The frame phase of the current preset, checked against the calling one.
    bool MovesIn(UnityUpdateType phase) const;
    // The real or scaled frame times, as the current preset asks.
    void UpdateWithFrameTimes();

    // Content.
    bool shouldSetupAwake = true;
    std::string defaultCameraType;
    engine::Ref<engine::Transform> defaultTarget;
    engine::Ref<engine::Transform> defaultLookTarget;
    VectorAxis defaultControlPositionAxis = VectorAxis::All;
    VectorAxis defaultControlRotationAxis = VectorAxis::All;
    std::vector<CameraInfo> cameraInfos;
    engine::Ref<engine::Camera> currentCamera;
    float lookTargetCorrectionOffset = 0.001f;
    CameraShakeInfo defaultShakeInfo = CameraShakeInfo::Default();

    // Run-time state.
    CameraShakeInfo _currentShakeInfo;
    Callback _shakeCallback;
    bool _isShake = false;
    std::optional<CameraInfo> _currentCameraInfo;
    engine::Ref<engine::Transform> _currentTarget;
    engine::Ref<engine::Transform> _currentLookTarget;
    engine::Quaternion _targetRotationOffset;  // identity until the first switch
    engine::Vector3 _targetPositionOffset;
    float _currentFollowSpeed = 0;
    float _currentLookSpeed = 0;
    engine::Vector3 _additionalForwardOffsetVector;
    float _additionalOffset = 0;
    std::string _prevCameraType;
    bool _useTargetForwardForPosition = false;
    bool _useLookForward = false;
    engine::Vector3 _additionalRotationOffset;
    float _scale = 1;
    VectorAxis _currentControlledPositionAxis = VectorAxis::All;
    VectorAxis _currentControlledRotationAxis = VectorAxis::All;
    engine::Vector3 _additionalPositionOffsetVector;
    engine::RoutineHandle _switchCompletion;
    engine::RoutineHandle _speedsReset;
    engine::TweenHandle _switchPositionTween;
    engine::TweenHandle _switchRotationTween;
    engine::TweenHandle _followSpeedTween;
    engine::TweenHandle _lookSpeedTween;
    engine::TweenHandle _sizeTween;
    unsigned _switchGeneration = 0;
};
