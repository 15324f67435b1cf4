/*
 * Implements the freeze through the kinematic flag: a zero set saves the flag and forces it on,
 * and the base class's default set comes back through SwitchActivity(true) to restore it.
 */
#include "framework/timescale/RigidbodyTimeScaleHandler.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"

ENGINE_REGISTER(RigidbodyTimeScaleHandler);

void RigidbodyTimeScaleHandler::DeclareFields(engine::FieldList<RigidbodyTimeScaleHandler>& fields) {
    fields.Add("_rigidbody", &RigidbodyTimeScaleHandler::_rigidbody);
}

void RigidbodyTimeScaleHandler::Awake() {
    if (_rigidbody) return;
    _rigidbody = GetComponent<engine::Rigidbody>();
    if (!_rigidbody)
        engine::LogError("RigidbodyTimeScaleHandler on \"" + GetGameObject()->GetName() +
                         "\" has no body to freeze: set _rigidbody or add a Rigidbody to the object");
}

void RigidbodyTimeScaleHandler::ZeroTimeScaleSet() {
    // Must run before _wasZero and the flag change below, since afterwards the body reads as
    // kinematic.
    if (!_wasZero)
        if (engine::Rigidbody* body = _rigidbody.Get()) _prevValue = body->IsKinematic();
    _wasZero = true;
    SwitchActivity(false);
}

void RigidbodyTimeScaleHandler::SwitchActivity(bool isActive) {
    // A body that was kinematic before the stop stays so on resume: !true || true gives true.
    if (engine::Rigidbody* body = _rigidbody.Get()) body->SetIsKinematic(!isActive || _prevValue);
}
