#pragma once
// Smooths sudden pose changes of an object (and, by default, its active descendants) for a
// while: Interpolate() remembers the local poses, and each late phase moves every target only
// part of the way from the remembered pose to its current one (by the position and rotation
// factors), then remembers the result. The component is its own switch: it is disabled when
// created and between runs, enabled by Interpolate, and disables itself once the remaining
// time (scaled seconds) drops below 0. The target list is taken when created and by Refresh().
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

class TransformInterpolator : public engine::Behaviour {
    ENGINE_CLASS(TransformInterpolator, engine::Behaviour)

public:
    static void DeclareFields(engine::FieldList<TransformInterpolator>& fields);

    // Runs for the default interpolate time.
    void Interpolate();
    // Runs for at least minTime: a run already going on keeps its longer remaining time.
    void Interpolate(float minTime);
    void Disable();
    // Targets: its own transform, and with child interpolation all its active descendants.
    // The current poses become the remembered ones.
    void Refresh();

    float RemainingTime() const { return _remainingTime; }
    const std::vector<engine::Ref<engine::Transform>>& Targets() const { return _targets; }
    void SetInterpolatePositionFactor(float factor) { _interpolatePositionFactor = factor; }
    void SetInterpolateRotationFactor(float factor) { _interpolateRotationFactor = factor; }

    void Awake() override;
    void LateUpdate() override;

private:
    void Run(float time);
    void StorePoses();

    float _defaultInterpolateTime = 1.0f;
    bool _shouldInterpolateChildTransforms = true;
    float _interpolatePositionFactor = 1.0f;
    float _interpolateRotationFactor = 1.0f;

    std::vector<engine::Ref<engine::Transform>> _targets;
    std::vector<engine::Vector3> _lastPositions;
    std::vector<engine::Quaternion> _lastRotations;
    float _remainingTime = 0;
};
