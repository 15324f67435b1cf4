/*
 * Damps sudden local pose changes during a limited run. Refresh fills the target list and
 * StorePoses fills two arrays parallel to it, so one index means the same transform in all three.
 * Interpolate goes through Run, which stores the poses, sets the time and enables the component;
 * LateUpdate then smooths until the time is used up.
 */
#include "framework/helpers/TransformInterpolator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

ENGINE_REGISTER(TransformInterpolator);

void TransformInterpolator::DeclareFields(engine::FieldList<TransformInterpolator>& fields) {
    fields.Add("_defaultInterpolateTime", &TransformInterpolator::_defaultInterpolateTime)
        .Add("_shouldInterpolateChildTransforms", &TransformInterpolator::_shouldInterpolateChildTransforms)
        .Add("_interpolatePositionFactor", &TransformInterpolator::_interpolatePositionFactor)
        .Add("_interpolateRotationFactor", &TransformInterpolator::_interpolateRotationFactor);
}

void TransformInterpolator::Awake() {
    Refresh();
    SetEnabled(false);
}

void TransformInterpolator::Refresh() {
    _targets.clear();
    if (_shouldInterpolateChildTransforms) {
        for (engine::Transform* transform : GetGameObject()->GetComponentsInChildren<engine::Transform>())
            _targets.emplace_back(transform);
    } else {
        _targets.emplace_back(&GetTransform());
    }
    StorePoses();
}

void TransformInterpolator::StorePoses() {
    // Targets that no longer exist keep these neutral values, so the arrays stay aligned with the
    // target list.
    _lastPositions.assign(_targets.size(), engine::Vector3::Zero());
    _lastRotations.assign(_targets.size(), engine::Quaternion::Identity());
    for (std::size_t i = 0; i < _targets.size(); ++i) {
        if (const engine::Transform* target = _targets[i].Get()) {
            _lastPositions[i] = target->GetLocalPosition();
            _lastRotations[i] = target->GetLocalRotation();
        }
    }
}

void TransformInterpolator::Interpolate() { Run(_defaultInterpolateTime); }

void TransformInterpolator::Interpolate(float minTime) {
    // A finished or stopped run leaves no time to keep.
    const float remaining = GetEnabled() ? _remainingTime : 0.0f;
    // With 0.5 seconds left, Interpolate(0.2) keeps 0.5 and Interpolate(2) extends the run to 2.
    Run(std::max(minTime, remaining));
}

void TransformInterpolator::Run(float time) {
    // The pose at the time of the call becomes the starting point, so Interpolate has to be called
    // before the jump it should smooth.
    StorePoses();
    _remainingTime = time;
    SetEnabled(true);
}

void TransformInterpolator::Disable() { SetEnabled(false); }

void TransformInterpolator::LateUpdate() {
    _remainingTime -= engine::Runtime::Current().GetTime().DeltaTime();
    const float positionFactor = engine::Clamp01(_interpolatePositionFactor);
    for (std::size_t i = 0; i < _targets.size(); ++i) {
        engine::Transform* target = _targets[i].Get();
        if (target == nullptr) continue;
        // A remembered 0, a current 10 and a factor of 0.25 give 2.5; factor 1 takes the current
        // position at once, and 0 holds the old one.
        const engine::Vector3 position =
            _lastPositions[i] + (target->GetLocalPosition() - _lastPositions[i]) * positionFactor;
        const engine::Quaternion rotation = engine::Quaternion::Slerp(_lastRotations[i], target->GetLocalRotation(), _interpolateRotationFactor);
        target->SetLocalPosition(position);
        target->SetLocalRotation(rotation);
        // The smoothed pose is the base for the next frame: if the position is set to 10 again,
        // 2.5 is followed by 4.375.
        _lastPositions[i] = position;
        _lastRotations[i] = rotation;
    }
    // Tested after the poses are written, so the frame that uses up the time is still smoothed.
    if (_remainingTime < 0) SetEnabled(false);
}
