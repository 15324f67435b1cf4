#pragma once
// A component of a level that follows the level's life: initialised and disposed with it,
// told when it starts and how it finished. Implemented by the idle-progression level parts.
#include "framework/singletons/Lifecycle.h"
#include "game/levels/CommonLevelFinishInfo.h"

class ILevelComponent : public IFullInititable {
public:
    virtual void StartLevel() = 0;
    virtual void FinishLevel(const CommonLevelFinishInfo& info) = 0;
};
