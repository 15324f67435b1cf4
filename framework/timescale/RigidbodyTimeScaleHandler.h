#pragma once
// Freezes a physics body while time stands still: at a zero set the body turns kinematic, at
// the next default set it gets back the kinematic flag it had before time stopped. The flag is
// remembered only when time was not already stopped, so a second zero set in a row cannot
// store the frozen flag as the one to restore. `_rigidbody` defaults to the object's own body
// (taken in Awake when the field is empty).
#include "engine/core/Object.h"
#include "engine/physics/Rigidbody.h"
#include "framework/timescale/TimeScaleHandler.h"

class RigidbodyTimeScaleHandler : public TimeScaleHandler {
    ENGINE_CLASS(RigidbodyTimeScaleHandler, TimeScaleHandler)

public:
    static void DeclareFields(engine::FieldList<RigidbodyTimeScaleHandler>& fields);

    void Awake() override;

protected:
    void ZeroTimeScaleSet() override;
    void SwitchActivity(bool isActive) override;

private:
    engine::Ref<engine::Rigidbody> _rigidbody;
    bool _prevValue = false;
};
