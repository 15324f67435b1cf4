/*
 * Applies a list of limits to one body. Awake hands the first spin limit to the body itself;
 * FixedUpdate then compares the body's current velocities with the entries, so a limit changed at
 * run time takes effect in the next physics step.
 */
#include "framework/helpers/RigidbodyClamper.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"

ENGINE_REGISTER(RigidbodyClamper);

void RigidbodyClamper::DeclareFields(engine::FieldList<RigidbodyClamper>& fields) {
    fields.Add("_clampInfos", &RigidbodyClamper::_clampInfos).Add("_rigidbody", &RigidbodyClamper::_rigidbody);
}

// Changes existing entries only: a type absent from the list gains no limit. The body's own
// maximum, set in Awake, keeps its value.
void RigidbodyClamper::SetClampValue(float value, ClampType type) {
    for (ClampInfo& info : _clampInfos)
        if (info.Type == type) info.MaxValue = value;
}

void RigidbodyClamper::OnValidate() {
    if (!_rigidbody) _rigidbody = GetComponent<engine::Rigidbody>();
}

void RigidbodyClamper::Awake() {
    engine::Rigidbody* body = _rigidbody.Get();
    if (body == nullptr) return;
    for (const ClampInfo& info : _clampInfos) {
        if (info.Type == ClampType::AngularVelocity) {
            body->SetMaxAngularVelocity(info.MaxValue);
            // Later spin entries do not reach the body's own maximum, but FixedUpdate still
            // applies them.
            return;
        }
    }
}

void RigidbodyClamper::FixedUpdate() {
    engine::Rigidbody* body = _rigidbody.Get();
    if (body == nullptr) {
        engine::LogWarning("RigidbodyClamper on " + GetGameObject()->GetName() + " has no body; switched off");
        // Switching off keeps the warning from repeating in every step; SetBody does not switch
        // the component on again.
        SetEnabled(false);
        return;
    }
    for (const ClampInfo& info : _clampInfos) {
        switch (info.Type) {
            case ClampType::Velocity:
                // Scaling keeps the direction: velocity (6, 8, 0) has speed 10, and a limit of 5
                // turns it into (3, 4, 0).
                if (body->Speed() > info.MaxValue) body->SetVelocity(engine::Vector3::ClampMagnitude(body->GetVelocity(), info.MaxValue));
                break;
            case ClampType::AngularVelocity:
                if (body->GetAngularVelocity().Magnitude() > info.MaxValue)
                    body->SetAngularVelocity(engine::Vector3::ClampMagnitude(body->GetAngularVelocity(), info.MaxValue));
                break;
            case ClampType::None: break;
        }
    }
}
