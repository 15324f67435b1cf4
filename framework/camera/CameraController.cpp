/*
 * Drives a camera object towards a pose computed from a target, a look target and the current
 * preset. A switch stores the preset, then tweens the position and rotation offsets while a
 * delayed call waits to restore the normal speeds and report completion. In the preset's frame
 * phase, UpdateCamera reads those offsets through TargetPosition and TargetRotation, moves part of
 * the way there and adds any shake on top. Tweens mostly write state rather than the transform, so
 * following and switching can run together. Callbacks may start another switch or destroy the
 * object, which is why copies, weak references and a generation number appear throughout.
 */
#include "framework/camera/CameraController.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/text/NumberText.h"
#include "engine/tween/Tweens.h"
#include "framework/helpers/VectorUtills.h"
#include "framework/time/DelayManager.h"

ENGINE_REGISTER(CameraController);

namespace {

using engine::Quaternion;
using engine::Vector3;

// The eased position of a curve used as an ease: the curve is stretched over the tween, from
// time 0 to its last key. A curve without keys eases linearly (a preset whose curve was never
// drawn still switches).
float EaseByCurve(const engine::AnimationCurve& curve, float position) {
    if (curve.Length() == 0) return position;
    // With the last key at time 2, position 0.25 reads the curve at 0.5. A last key at time zero
    // or below leaves the position unstretched.
    const float length = curve.Keys().back().time;
    return curve.Evaluate(length > 0 ? position * length : position);
}

// A tween of one value from what `get` gives when playing begins to `end`, shaped by a curve.
// The tween itself runs a linear factor 0..1; it dies with `owner`.
template <class T>
engine::TweenHandle TweenByCurve(const engine::Object* owner, std::function<T()> get, std::function<void(T)> set, T end,
                                 float duration, const engine::AnimationCurve& curve, bool ignoreTimeScale,
                                 T (*lerp)(T, T, float)) {
    // Shared because the getter stores the start value and the setter needs it on later steps. The
    // getter still returns 0, so the tween itself runs from 0 to 1: from 2 to 10, an eased factor
    // of 0.25 sets 4.
    auto start = std::make_shared<T>();
    engine::TweenHandle tween = engine::Tweens::To(
        [start, get = std::move(get)] {
            *start = get();
            return 0.0f;
        },
        [start, set = std::move(set), end, curve, lerp](float factor) { set(lerp(*start, end, EaseByCurve(curve, factor))); },
        1.0f, duration);
    // The ease stays linear because the setter already applies the curve; another ease would shape
    // the motion twice.
    tween.SetEase(engine::Ease::Linear).SetIgnoreTimeScale(ignoreTimeScale).SetTarget(owner);
    return tween;
}

// Unclamped, so a curve may overshoot: a factor of 1.1 between 0 and 10 gives 11.
Vector3 LerpVector(Vector3 a, Vector3 b, float t) { return Vector3::LerpUnclamped(a, b, t); }
float LerpFloat(float a, float b, float t) { return engine::LerpUnclamped(a, b, t); }

void StopDelay(engine::RoutineHandle& handle) {
    // The handle is emptied even when no manager is left to stop the call, so IsSwitchPending does
    // not go on reporting a dead delay.
    const engine::RoutineHandle stopped = std::exchange(handle, engine::RoutineHandle{});
    if (stopped && DelayManager::HasInstance()) DelayManager::Instance()->StopExecuter(stopped);
}

// The member is emptied before Kill runs, so it no longer refers to the old tween during the call.
void KillTween(engine::TweenHandle& tween) { std::exchange(tween, engine::TweenHandle{}).Kill(); }

bool IsKnownUpdateType(UnityUpdateType type) {
    return type == UnityUpdateType::Default || type == UnityUpdateType::Late || type == UnityUpdateType::Fixed;
}

}  // namespace

// Only content fields are listed; run-time state such as offsets, speeds and handles is left out.
void CameraController::DeclareFields(engine::FieldList<CameraController>& fields) {
    fields.Add("shouldSetupAwake", &CameraController::shouldSetupAwake)
        .Add("defaultCameraType", &CameraController::defaultCameraType)
        .Add("defaultTarget", &CameraController::defaultTarget)
        .Add("defaultLookTarget", &CameraController::defaultLookTarget)
        .Add("defaultControlPositionAxis", &CameraController::defaultControlPositionAxis)
        .Add("defaultControlRotationAxis", &CameraController::defaultControlRotationAxis)
        .Add("cameraInfos", &CameraController::cameraInfos)
        .Add("currentCamera", &CameraController::currentCamera)
        .Add("lookTargetCorrectionOffset", &CameraController::lookTargetCorrectionOffset)
        .Add("defaultShakeInfo", &CameraController::defaultShakeInfo);
}

void CameraController::OnValidate() {
    // The frame phase is read as a plain number; a damaged one would leave the camera still.
    for (CameraInfo& info : cameraInfos) {
        if (IsKnownUpdateType(info.UpdateType)) continue;
        engine::LogError("CameraController '" + GetGameObject()->GetName() + "': preset '" + info.Type + "' has the unknown update type " +
                         std::to_string(static_cast<int>(info.UpdateType)) + "; using Late");
        info.UpdateType = UnityUpdateType::Late;
    }
}

void CameraController::Awake() {
    // Runs even when the setup below is switched off, so the extra offsets and flags start from a
    // known state.
    ResetDefaults();
    if (!shouldSetupAwake) return;
    const engine::Ref<CameraController> self(this);
    SetCurrentLookTarget(defaultLookTarget.Get());
    SetCurrentTarget(defaultTarget.Get());
    _currentControlledPositionAxis = defaultControlPositionAxis;
    _currentControlledRotationAxis = defaultControlRotationAxis;
    SetNewCameraInfo(defaultCameraType, {}, {}, false);
    if (!self) return;
    // These record the present pose for the case where no preset was found, and a later unforced
    // switch blends from them. With a preset, Refresh overwrites both and snaps the camera.
    _targetRotationOffset = Rotation();
    _targetPositionOffset = Position() - CurrentTargetPosition();
    Refresh();
}

void CameraController::Update() {
    if (MovesIn(UnityUpdateType::Default)) UpdateWithFrameTimes();
}

void CameraController::LateUpdate() {
    if (MovesIn(UnityUpdateType::Late)) UpdateWithFrameTimes();
}

void CameraController::UpdateWithFrameTimes() {
    const engine::Time& time = engine::Runtime::Current().GetTime();
    UpdateCamera(_currentCameraInfo->IsUnscaleFollowTime ? time.UnscaledDeltaTime() : time.DeltaTime(),
                 _currentCameraInfo->IsUnscaleLookTime ? time.UnscaledDeltaTime() : time.DeltaTime());
}

void CameraController::FixedUpdate() {
    if (!MovesIn(UnityUpdateType::Fixed)) return;
    // Inside a physics step the frame time is the fixed step.
    const float step = engine::Runtime::Current().GetTime().DeltaTime();
    UpdateCamera(step, step);
}

bool CameraController::MovesIn(UnityUpdateType phase) const {
    if (!_currentCameraInfo) return false;
    const UnityUpdateType own = _currentCameraInfo->UpdateType;
    // An unknown phase counts as Late. This also covers presets handed straight to
    // SetNewCameraInfo, which OnValidate does not see.
    return own == phase || (phase == UnityUpdateType::Late && !IsKnownUpdateType(own));
}

// Unlike Dispose, this does not end a running shake, so the shake callback is not called from
// here.
void CameraController::OnDestroy() {
    // Tweens end with this object by themselves; the delayed calls are owned by DelayManager.
    StopDelay(_switchCompletion);
    StopDelay(_speedsReset);
}

void CameraController::Dispose() {
    StopSwitch();
    KillTween(_sizeTween);
    // A shake that has ended has _isShake false and a duration of -1, so a second Dispose does not
    // call a callback again. Testing the flag as well catches a shake started with zero duration.
    if (_isShake || _currentShakeInfo.Duration > 0) BreakShake();
}

// Switching

void CameraController::SetNewCameraInfo(std::string_view type, Callback switchCallback, Callback setupCallback, bool isForce) {
    const auto found = std::find_if(cameraInfos.begin(), cameraInfos.end(), [&](const CameraInfo& info) { return info.Type == type; });
    // Returns before StopSwitch is reached, so an unknown type leaves a running switch going.
    if (found == cameraInfos.end()) return;
    // Copied first: the list may change under the callbacks.
    const CameraInfo info = *found;
    SetNewCameraInfo(info, std::move(switchCallback), std::move(setupCallback), isForce);
}

void CameraController::SetNewCameraInfo(const CameraInfo& info, Callback switchCallback, Callback setupCallback, bool isForce) {
    // Must be read before the next line overwrites the preset; ApplyNewSettings compares it with
    // the types listed in the switch settings.
    _prevCameraType = _currentCameraInfo ? _currentCameraInfo->Type : std::string();
    _currentCameraInfo = info;
    ApplyNewSettings(isForce, std::move(switchCallback), std::move(setupCallback));
}

void CameraController::StopSwitch() {
    StopDelay(_switchCompletion);
    StopDelay(_speedsReset);
    KillTween(_switchPositionTween);
    KillTween(_switchRotationTween);
    KillTween(_followSpeedTween);
    KillTween(_lookSpeedTween);
}

void CameraController::ApplyNewSettings(bool isForce, Callback switchCallback, Callback setupCallback) {
    // Forced switches end a running one too, or its tweens would keep writing the old preset's
    // offsets and its completion would still call the old callback.
    StopSwitch();
    // Comes before setupCallback, so a look target, flag or extra offset set in that callback
    // survives and is used for the end offset below.
    ResetDefaults();
    // A copy: the callbacks may switch again.
    const CameraInfo info = *_currentCameraInfo;
    const engine::Ref<CameraController> self(this);
    // Each switch takes its own number. If this one is 5 and setupCallback switches again, the
    // counter becomes 6, and on return this switch sees the difference and stops.
    const unsigned generation = ++_switchGeneration;
    // A setup callback that destroyed the controller or switched again ends this switch.
    const auto superseded = [&] { return !self || _switchGeneration != generation; };
    if (isForce) {
        if (setupCallback) setupCallback();
        if (superseded()) return;
        _currentFollowSpeed = info.FollowSpeed;
        _currentLookSpeed = info.LookSpeed;
        _targetRotationOffset = Quaternion::Euler(info.Angle);
        _targetPositionOffset = info.PositionOffset;
        // Called last, since it may switch again or destroy the controller; no member is touched
        // afterwards.
        if (switchCallback) switchCallback();
        return;
    }

    const auto& listed = info.SwitchSettings.PrevCameraTypes;
    // Coming from a listed preset type uses the special duration and speeds; otherwise the
    // preset's own apply. Either pair of speeds holds during the switch, and CompleteSwitch then
    // leads back to FollowSpeed and LookSpeed.
    const bool fromListed = std::find(listed.begin(), listed.end(), _prevCameraType) != listed.end();
    const float duration = fromListed ? info.SwitchSettings.SwitchDuration : info.switchDuration;
    _currentFollowSpeed = fromListed ? info.SwitchSettings.SwitchFollowSpeed : info.FollowSpeed;
    _currentLookSpeed = fromListed ? info.SwitchSettings.SwitchLookSpeed : info.LookSpeed;

    if (setupCallback) setupCallback();
    if (superseded()) return;
    // The projection changes at once rather than blending. From here CameraSize reads and writes
    // the other quantity if the mode changed.
    if (engine::Camera* camera = CurrentCamera()) camera->SetOrthographic(info.IsOrtographic);

    // The end offset is computed once, here, from the target's facing and the extra offsets of
    // this moment; a target that turns during the switch does not change it. The start is read
    // when the tween begins to play.
    _switchPositionTween = TweenByCurve<Vector3>(
        this, [self] { return self ? self->_targetPositionOffset : Vector3::Zero(); },
        [self](Vector3 offset) {
            if (self) self->_targetPositionOffset = offset;
        },
        CalculatePositionOffset(info.SwitchAxis, info.PositionOffset), duration, info.SwitchPositionCurve, info.UseUnscaledSwitch,
        &LerpVector);
    // The rotation blends from its value now, at the start of the switch.
    const Quaternion startRotation = _targetRotationOffset;
    const Quaternion endRotation = Quaternion::Euler(info.Angle);
    // Only a factor is tweened, and the setter blends between two fixed rotations. From yaw 0 to
    // yaw 90, a factor of 0.5 gives yaw 45.
    _switchRotationTween = TweenByCurve<float>(
        this, [] { return 0.0f; },
        [self, startRotation, endRotation](float factor) {
            if (self) self->_targetRotationOffset = Quaternion::Lerp(startRotation, endRotation, factor);
        },
        1.0f, duration, info.SwitchRotationCurve, info.UseUnscaledSwitch, &LerpFloat);

    // Outside play mode the switch completes immediately, so switchCallback runs before this
    // method returns.
    if (!engine::Runtime::Current().App().isPlaying) {
        CompleteSwitch(std::move(switchCallback));
        return;
    }
    DelayManager* delays = DelayManager::Instance();
    if (delays == nullptr) return;
    // The lambda is mutable so the callback can be moved out of it when the switch completes.
    _switchCompletion = delays->ExecuteInTime(duration, [self, switchCallback = std::move(switchCallback)]() mutable {
        if (CameraController* controller = self.Get()) controller->CompleteSwitch(std::move(switchCallback));
    });
}

void CameraController::CompleteSwitch(Callback switchCallback) {
    RestoreSpeeds();
    // Cleared before the callback, which may start a new switch: clearing afterwards would lose
    // that switch's handle. The callback therefore sees no pending switch, unless it starts one.
    _switchCompletion = {};
    if (switchCallback) switchCallback();
}

void CameraController::RestoreSpeeds() {
    if (!_currentCameraInfo) return;
    // This reference is used only within this call. The delayed call below reads the preset
    // afresh, because a later switch replaces the stored one.
    const CameraInfo& info = *_currentCameraInfo;
    const engine::Ref<CameraController> self(this);
    // With no smoothing time, the switch speeds last one more frame and then jump to the preset's
    // speeds. Otherwise they are tweened: from 2 to 5 over one second on a linear curve, the speed
    // is 3.5 halfway.
    if (engine::MathfApproximately(info.SmoothSpeedsChangeDurationAfterSwitch, 0)) {
        DelayManager* delays = DelayManager::Instance();
        if (delays == nullptr) return;
        StopDelay(_speedsReset);
        _speedsReset = delays->ExecuteInOneFrame([self] {
            CameraController* controller = self.Get();
            if (controller == nullptr || !controller->_currentCameraInfo) return;
            controller->_speedsReset = {};
            // Both speeds come from the preset that is current when the call runs.
            controller->_currentFollowSpeed = controller->_currentCameraInfo->FollowSpeed;
            controller->_currentLookSpeed = controller->_currentCameraInfo->LookSpeed;
        });
        return;
    }
    const float duration = info.SmoothSpeedsChangeDurationAfterSwitch;
    // Old speed tweens are ended first, or two of them would write the same speed.
    KillTween(_followSpeedTween);
    KillTween(_lookSpeedTween);
    _followSpeedTween = TweenByCurve<float>(
        this, [self] { return self ? self->_currentFollowSpeed : 0.0f; },
        [self](float speed) {
            if (self) self->_currentFollowSpeed = speed;
        },
        info.FollowSpeed, duration, info.SmoothSpeedsChangeCurve, info.UseUnscaledSwitch, &LerpFloat);
    _lookSpeedTween = TweenByCurve<float>(
        this, [self] { return self ? self->_currentLookSpeed : 0.0f; },
        [self](float speed) {
            if (self) self->_currentLookSpeed = speed;
        },
        info.LookSpeed, duration, info.SmoothSpeedsChangeCurve, info.UseUnscaledSwitch, &LerpFloat);
}

// Clears the adjustments that belong to one preset, so callers must set them again after a switch
// or in its setupCallback. The follow target, scale, extra rotation and controlled rotation axis
// are kept.
void CameraController::ResetDefaults() {
    _currentLookTarget.Reset();
    // Also zeroes the stored backward vector, which is derived from this number.
    SetAdditionalPositionOffset(0);
    _additionalPositionOffsetVector = Vector3::Zero();
    _useLookForward = false;
    _useTargetForwardForPosition = false;
    _currentControlledPositionAxis = defaultControlPositionAxis;
}

void CameraController::Refresh() {
    if (!_currentCameraInfo) return;
    _targetPositionOffset = _currentCameraInfo->PositionOffset;
    // Position goes first: with a look target, TargetRotation measures its direction from where
    // the transform stands now.
    SetPosition(TargetPosition());
    _targetRotationOffset = Quaternion::Euler(_currentCameraInfo->Angle);
    SetRotation(TargetRotation());
}

// Shakes and size

void CameraController::Shake(Callback callback) { Shake(defaultShakeInfo, std::move(callback)); }

void CameraController::Shake(const CameraShakeInfo& info, Callback callback) {
    // A copy, because UpdateCamera counts its duration and amount down; the default shake settings
    // stay intact for the next use.
    _currentShakeInfo = info;
    _shakeCallback = std::move(callback);
    _isShake = true;
}

void CameraController::BreakShake() {
    _isShake = false;
    // Together with the cleared flag, this keeps both shake branches of UpdateCamera from running
    // again.
    _currentShakeInfo.Duration = -1;
    // Taken out first: the callback may start the next shake.
    Callback callback = std::exchange(_shakeCallback, nullptr);
    if (callback) callback();
}

void CameraController::SwitchSize(const TweenInfo& info, Callback callback, bool isForce) {
    if (isForce) {
        SetCameraSize(info.Value);
        if (callback) callback();
        return;
    }
    // The earlier tween is ended so that two do not write the size in turn.
    KillTween(_sizeTween);
    const engine::Ref<CameraController> self(this);
    // Starts from the size the camera has when the tween begins to play, so a new change carries
    // on from what is on screen.
    _sizeTween = TweenByCurve<float>(
        this, [self] { return self ? self->CameraSize() : 0.0f; },
        [self](float size) {
            if (self) self->SetCameraSize(size);
        },
        info.Value, info.Duration, info.Curve, false, &LerpFloat);
    if (callback) _sizeTween.OnComplete(std::move(callback));
}

float CameraController::CameraSize() const {
    const engine::Camera* camera = CurrentCamera();
    if (camera == nullptr) return 0;
    // SetCameraSize branches on the same property, so a size tween writes back the quantity it
    // reads.
    return camera->Orthographic() ? camera->OrthographicSize() : camera->FieldOfView();
}

void CameraController::SetCameraSize(float size) {
    engine::Camera* camera = CurrentCamera();
    if (camera == nullptr) return;
    if (camera->Orthographic()) {
        camera->SetOrthographicSize(size);
    } else {
        camera->SetFieldOfView(size);
    }
}

// Following

void CameraController::UpdateCamera(float followDeltaTime, float lookDeltaTime) {
    if (!_currentCameraInfo) return;
    const CameraInfo& info = *_currentCameraInfo;
    // Limits the jump after a slow frame: with an upper bound of 0.05, a frame of 0.5 s moves the
    // camera as if it had lasted 0.05.
    if (info.ShouldClampDeltaTime) {
        followDeltaTime = info.ClampFollowDeltaTime.Clamp(followDeltaTime);
        lookDeltaTime = info.ClampLookDeltaTime.Clamp(lookDeltaTime);
    }
    const Vector3 position = Position();
    // Moves a fraction of the remaining distance: a step of 0.02 at speed 5 covers a tenth of it.
    // The clamp makes a product above 1 land on the goal instead of passing it. The move comes
    // before the turn because TargetRotation looks from the new position.
    SetPosition(position + (TargetPosition() - position) * engine::Clamp01(followDeltaTime * _currentFollowSpeed));
    SetRotation(Quaternion::Slerp(Rotation(), TargetRotation(), lookDeltaTime * _currentLookSpeed));

    // The jolt is added after following and is not undone; later steps pull the camera back. With
    // duration 0.03 and frames of 0.02 s, two steps shake, leaving 0.01 and then -0.01, and the
    // third ends the shake and calls its callback.
    if (_currentShakeInfo.Duration > 0) {
        engine::Transform& transform = GetTransform();
        transform.SetLocalPosition(transform.GetLocalPosition() + engine::GlobalRandom().InsideUnitSphere() * _currentShakeInfo.Amount);
        // The shake takes its time from the frame clock, not from the arguments, so the follow and
        // look clamps do not lengthen or shorten it.
        const engine::Time& time = engine::Runtime::Current().GetTime();
        const float dt = _currentShakeInfo.IsUnscale ? time.UnscaledDeltaTime() : time.DeltaTime();
        _currentShakeInfo.Duration -= dt;
        // Amount is the jolt's largest length. At 0.5 with a decrease factor of 1, a frame of 0.1
        // s leaves 0.4; it stops at zero.
        _currentShakeInfo.Amount = std::max(0.0f, _currentShakeInfo.Amount - dt * _currentShakeInfo.DecreaseFactor);
    } else if (_isShake) {
        BreakShake();
    }
}

void CameraController::SetCurrentTarget(engine::Transform* target) {
    // Stored first, because CurrentTargetPosition below must already read the new target. The
    // distance is then divided by the scale that TargetPosition multiplies by: distance 10 at
    // scale 2 is stored as 5.
    _currentTarget = target;
    const Vector3 distance = GetTransform().GetPosition() - CurrentTargetPosition();
    // A zero scale would turn the offset infinite; the distance itself is the best guess.
    _targetPositionOffset = _scale != 0 ? distance / _scale : distance;
}

Vector3 CameraController::CurrentTargetPosition() const {
    const engine::Transform* target = CurrentTarget();
    return target != nullptr ? target->GetPosition() : Vector3::Zero();
}

Vector3 CameraController::TargetPosition() const {
    // The scale applies to the extra offsets too. With none set, offset (0, 4, -6) at scale 0.5
    // puts the goal at (0, 2, -3) from the target.
    return CurrentTargetPosition() + CalculatePositionOffset(_targetPositionOffset) * _scale;
}

Quaternion CameraController::TargetRotation() const {
    const Vector3 ownAngles = _targetRotationOffset.EulerAngles() + _additionalRotationOffset;
    const engine::Transform* look = CurrentLookTarget();
    if (look == nullptr) return Quaternion::Euler(ownAngles);
    // Here the camera copies the look target's facing instead of turning towards it, and the
    // preset's angle is not used; only the additional rotation is added.
    if (_useLookForward) {
        return Quaternion::Euler(VectorUtills::CorrectAxis(look->GetEulerAngles(), _currentControlledRotationAxis) + _additionalRotationOffset);
    }
    Vector3 direction = look->GetPosition() - GetTransform().GetPosition();
    // Standing on the look target: nudge the view backwards so it keeps a defined direction.
    if (std::fabs(direction.x) <= 0.01f && std::fabs(direction.y) <= 0.01f && std::fabs(direction.z) <= 0.01f)
        direction += Vector3::Back() * lookTargetCorrectionOffset;
    const Vector3 lookAngles = VectorUtills::CorrectAxis(Quaternion::LookRotation(direction).EulerAngles(), _currentControlledRotationAxis);
    // The preset's angle acts as an offset from the look direction: looking at yaw 30 with a
    // preset yaw of 10 gives yaw 40.
    return Quaternion::Euler(lookAngles + Quaternion::Euler(ownAngles).EulerAngles());
}

// Reading and writing must use the same space, since UpdateCamera blends from the value read here
// and hands the result to SetPosition.
Vector3 CameraController::Position() const {
    const engine::Transform& transform = GetTransform();
    return UsesGlobal() ? transform.GetPosition() : transform.GetLocalPosition();
}

void CameraController::SetPosition(Vector3 position) {
    engine::Transform& transform = GetTransform();
    if (UsesGlobal()) {
        transform.SetPosition(position);
    } else {
        transform.SetLocalPosition(position);
    }
}

Quaternion CameraController::Rotation() const {
    const engine::Transform& transform = GetTransform();
    return UsesGlobal() ? transform.GetRotation() : transform.GetLocalRotation();
}

void CameraController::SetRotation(Quaternion rotation) {
    engine::Transform& transform = GetTransform();
    if (UsesGlobal()) {
        transform.SetRotation(rotation);
    } else {
        transform.SetLocalRotation(rotation);
    }
}

void CameraController::SetAdditionalPositionOffset(float offset) {
    _additionalOffset = offset;
    // Facing +Z with offset 3 stores (0, 0, -3). When the target's facing drives the position,
    // only the length of this vector counts.
    _additionalForwardOffsetVector = GetTransform().Forward() * -offset;
}

void CameraController::SetUseTargetForwardForPosition(bool value) {
    // Set before the recalculation, which depends on the flag. Turning it off leaves the stored
    // offset as it is.
    _useTargetForwardForPosition = value;
    if (value) _targetPositionOffset = CalculatePositionOffset(SwitchAxis(), _targetPositionOffset);
}

Vector3 CameraController::CalculatePositionOffset(Vector3 offset) const {
    const engine::Transform* target = CurrentTarget();
    // Offset (0, 3, -4) has length 5, so with no extra distance and a target facing +X the result
    // is (-5, 3, 0). The additional offset vector plays no part in this case, and without a target
    // the plain sum below is used.
    if (_useTargetForwardForPosition && target != nullptr) {
        // Behind the target along its facing, at the offset's height.
        return Vector3(0, offset.y, 0) - target->Forward() * (offset.Magnitude() + _additionalForwardOffsetVector.Magnitude());
    }
    return offset + _additionalForwardOffsetVector + _additionalPositionOffsetVector;
}

Vector3 CameraController::CalculatePositionOffset(VectorAxis axis, Vector3 offset) const {
    // The axis correction comes last, so it acts on the extra offsets as well.
    return VectorUtills::CorrectAxis(CalculatePositionOffset(offset), axis);
}

void CameraController::SetScale(float scale) {
    // A NaN or infinite scale would reach the transform through TargetPosition and stay there,
    // because each following step starts from the current position. Zero is accepted and places
    // the goal on the target itself.
    if (!std::isfinite(scale)) {
        engine::LogError("CameraController.Scale: " + engine::ToInvariantString(scale) + " is not a finite number; kept");
        return;
    }
    _scale = scale;
}
