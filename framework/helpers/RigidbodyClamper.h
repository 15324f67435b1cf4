#pragma once
// Keeps a body's speed and spin within limits. When created, the first angular-velocity limit
// also becomes the body's own maximum angular velocity; in every physics step (before the
// world steps, since bodies step last) each entry scales the body's velocity or angular
// velocity down to its limit, in order. Without a body the component switches itself off.
#include <vector>

#include "engine/core/Component.h"
#include "engine/physics/Rigidbody.h"
#include "framework/helpers/ClampInfo.h"

class RigidbodyClamper : public engine::Behaviour {
    ENGINE_CLASS(RigidbodyClamper, engine::Behaviour)

public:
    static void DeclareFields(engine::FieldList<RigidbodyClamper>& fields);

    // MaxValue of every entry of that type.
    void SetClampValue(float value, ClampType type);
    void SetClampVelocity(float value) { SetClampValue(value, ClampType::Velocity); }
    void SetClampAngularVelocity(float value) { SetClampValue(value, ClampType::AngularVelocity); }

    const std::vector<ClampInfo>& ClampInfos() const { return _clampInfos; }
    void SetClampInfos(std::vector<ClampInfo> infos) { _clampInfos = std::move(infos); }
    engine::Rigidbody* Body() const { return _rigidbody.Get(); }
    void SetBody(engine::Rigidbody* body) { _rigidbody = body; }

    void Awake() override;
    // Content that leaves the reference empty gets the one on this object.
    void OnValidate() override;
    void FixedUpdate() override;

private:
    std::vector<ClampInfo> _clampInfos;
    engine::Ref<engine::Rigidbody> _rigidbody;
};
