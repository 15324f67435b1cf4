#pragma once
// Stand-in for the game's level (fighters, obstacles, markers), which a later step brings: the
// shipped level templates carry it so that their content keeps its class name when the real
// level replaces it. Until then it is the level base as it stands; nothing decides it.
#include "game/levels/CommonLevel.h"

class Level : public CommonLevel {
    ENGINE_CLASS(Level, CommonLevel)
};
