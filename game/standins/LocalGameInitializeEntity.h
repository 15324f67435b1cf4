#pragma once
// Stand-in for the game's last start-up step, which enters the menu (building the level of the
// saved place) and leaves it for play on the first touch; the game flow with its states and
// screens comes later. This step builds the current level and, when the build succeeded,
// starts it at once, so a headless run plays the level it built. It finishes after the build
// either way: a level that cannot be built is reported and start-up goes on.
#include "framework/loading/GameInitializeEntityBase.h"

class LocalGameInitializeEntity : public GameLoading::GameInitializeEntityBase {
    ENGINE_CLASS(LocalGameInitializeEntity, GameLoading::GameInitializeEntityBase)

protected:
    engine::Task<> Load() override;
};
