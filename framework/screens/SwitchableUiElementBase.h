#pragma once
// Anything with an on and an off look. Owners switch it with SwitchActivity; an inverse
// element shows its off look when switched on and the reverse, so one owner can drive a pair
// of looks in opposition.
#include "engine/core/Component.h"

class SwitchableUiElementBase : public engine::Behaviour {
    ENGINE_CLASS(SwitchableUiElementBase, engine::Behaviour)

public:
    static void DeclareFields(engine::FieldList<SwitchableUiElementBase>& fields);

    virtual void SetActivity(bool isActive) = 0;
    // Brings the look in line after its fields were edited; nothing to do here.
    virtual void RefreshInEditor() {}

    void SwitchActivity(bool isActive);
    bool IsInverse() const { return _isInverse; }
    void SetIsInverse(bool isInverse) { _isInverse = isInverse; }

protected:
    bool _isInverse = false;
};
