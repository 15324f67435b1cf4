#pragma once
// A button that plays _clickSound on the music channel after the base click.
#include "framework/audio/AudioSystemUnit.h"
#include "framework/screens/ButtonBase.h"

class MusicSoundButton : public ButtonBase {
    ENGINE_CLASS(MusicSoundButton, ButtonBase)

public:
    static void DeclareFields(engine::FieldList<MusicSoundButton>& fields);
    void Click() override;

private:
    engine::Ref<AudioSystemUnit> _clickSound;
};
