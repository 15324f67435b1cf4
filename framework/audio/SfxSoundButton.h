#pragma once
// A button that plays _clickSound on the sound-effects channel after the base click.
#include "framework/audio/AudioSystemUnit.h"
#include "framework/screens/ButtonBase.h"

class SfxSoundButton : public ButtonBase {
    ENGINE_CLASS(SfxSoundButton, ButtonBase)

public:
    static void DeclareFields(engine::FieldList<SfxSoundButton>& fields);
    void Click() override;

private:
    engine::Ref<AudioSystemUnit> _clickSound;
};
