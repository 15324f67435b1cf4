#pragma once
// Marks a boss in the template.
#include "game/fighters/SpecificEnemy.h"

class BossEnemy : public SpecificEnemy {
    ENGINE_CLASS(BossEnemy, SpecificEnemy)
};
