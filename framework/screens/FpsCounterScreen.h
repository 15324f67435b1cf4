#pragma once
// The optional frame-rate counter screen. The screens manager shows it on its own, never as
// the current screen, and switches its one element on and off.
#include "framework/screens/ScreenBase.h"
#include "framework/screens/SwitchableUiElementBase.h"

class FpsCounterScreen : public ScreenBase {
    ENGINE_CLASS(FpsCounterScreen, ScreenBase)

public:
    static void DeclareFields(engine::FieldList<FpsCounterScreen>& fields);

    void SwitchActivity(bool isActive);

private:
    engine::Ref<SwitchableUiElementBase> _switchableUiElement;
};
