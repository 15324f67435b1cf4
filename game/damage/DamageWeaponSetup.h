#pragma once
// Extra feedback of a weapon for receivers of the listed ids: a haptic, then a sound. Every
// matching entry of a weapon plays for one hit.
#include <vector>

#include "framework/audio/AudioSystemUnit.h"
#include "framework/haptics/ImpactFeedback.h"
#include "game/damage/LevelEntityId.h"

struct DamageWeaponSetup {
    static void DeclareFields(engine::FieldList<DamageWeaponSetup>& fields);

    std::vector<engine::Ref<LevelEntityId>> Ids;
    engine::Ref<AudioSystemUnit> Audio;
    TapticPlugin::ImpactFeedback Impact = TapticPlugin::ImpactFeedback::None;
};
