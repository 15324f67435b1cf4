/*
 * Converts an owner's switch into the look to set: on with the inverse flag set gives
 * SetActivity(false).
 */
#include "framework/screens/SwitchableUiElementBase.h"

#include "engine/core/FieldCodec.h"

ENGINE_REGISTER(SwitchableUiElementBase);

void SwitchableUiElementBase::DeclareFields(engine::FieldList<SwitchableUiElementBase>& fields) {
    fields.Add("_isInverse", &SwitchableUiElementBase::_isInverse);
}

void SwitchableUiElementBase::SwitchActivity(bool isActive) { SetActivity(isActive != _isInverse); }
