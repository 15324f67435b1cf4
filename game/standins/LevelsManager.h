#pragma once
// Stand-in for the game's levels manager (result screens after a finish, the currency overlay
// hidden at a start), which comes with the game flow: the shipped "Prefabs/CommonLevelsManager"
// template carries it, as the game's template will. Until then it is the levels manager as it
// stands.
#include "game/levels/CommonLevelsManager.h"

class LevelsManager : public CommonLevelsManager {
    ENGINE_CLASS(LevelsManager, CommonLevelsManager)
};
