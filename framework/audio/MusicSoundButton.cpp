/*
 * Plays the button's sound on the music channel after the base click handling; while music is off,
 * the unit joins that channel's queue.
 */
#include "framework/audio/MusicSoundButton.h"

#include "engine/core/FieldCodec.h"
#include "framework/audio/MusicAudioSystem.h"

ENGINE_REGISTER(MusicSoundButton);

void MusicSoundButton::DeclareFields(engine::FieldList<MusicSoundButton>& fields) {
    fields.Add("_clickSound", &MusicSoundButton::_clickSound);
}

void MusicSoundButton::Click() {
    ButtonBase::Click();
    if (MusicAudioSystem* channel = MusicAudioSystem::Instance()) channel->Play(_clickSound.Get());
}
