/*
 * Passes an on/off request to the linked element and leaves the screen's own visibility alone;
 * without an element the request has no effect.
 */
#include "framework/screens/FpsCounterScreen.h"

#include "engine/core/FieldCodec.h"

ENGINE_REGISTER(FpsCounterScreen);

void FpsCounterScreen::DeclareFields(engine::FieldList<FpsCounterScreen>& fields) {
    fields.Add("_switchableUiElement", &FpsCounterScreen::_switchableUiElement);
}

void FpsCounterScreen::SwitchActivity(bool isActive) {
    if (SwitchableUiElementBase* element = _switchableUiElement.Get()) element->SwitchActivity(isActive);
}
