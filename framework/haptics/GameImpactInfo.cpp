/*
 * Lists a hit's three settings as named fields and plays the hit. The lock is asked first, and a
 * refusal skips both the haptic and the sound.
 */
#include "framework/haptics/GameImpactInfo.h"

#include "engine/core/FieldCodec.h"
#include "framework/audio/SfxAudioSystem.h"
#include "framework/haptics/TapticManager.h"
#include "framework/pools/MulticallLockerManager.h"

void GameImpactInfo::DeclareFields(engine::FieldList<GameImpactInfo>& fields) {
    fields.Add("_taptic", &GameImpactInfo::_taptic).Add("_sfxUnit", &GameImpactInfo::_sfxUnit).Add("_multicall", &GameImpactInfo::_multicall);
}

void GameImpactInfo::Impact() {
    if (!MulticallLockerManager::Instance().TryPlay(_multicall)) return;
    TapticPlugin::TapticManager::Instance().Impact(_taptic);
    // The haptic has already been requested here, so a missing channel costs only the sound.
    if (SfxAudioSystem* channel = SfxAudioSystem::Instance()) channel->Play(_sfxUnit.Get());
}
