#pragma once
// Marks an ordinary bot in the template.
#include "game/fighters/SpecificEnemy.h"

class DummySpecificEnemy : public SpecificEnemy {
    ENGINE_CLASS(DummySpecificEnemy, SpecificEnemy)
};
