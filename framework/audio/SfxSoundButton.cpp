/*
 * Runs the base button's click first, then plays the assigned sound on the effects channel, or
 * stays silent when no channel exists.
 */
#include "framework/audio/SfxSoundButton.h"

#include "engine/core/FieldCodec.h"
#include "framework/audio/SfxAudioSystem.h"

ENGINE_REGISTER(SfxSoundButton);

void SfxSoundButton::DeclareFields(engine::FieldList<SfxSoundButton>& fields) { fields.Add("_clickSound", &SfxSoundButton::_clickSound); }

void SfxSoundButton::Click() {
    ButtonBase::Click();
    if (SfxAudioSystem* channel = SfxAudioSystem::Instance()) channel->Play(_clickSound.Get());
}
