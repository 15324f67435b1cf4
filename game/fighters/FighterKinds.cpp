// Registration of the fighter kinds that content names.
#include "game/fighters/BossEnemy.h"
#include "game/fighters/CharacterImplementation.h"
#include "game/fighters/DummySpecificEnemy.h"

ENGINE_REGISTER(CharacterImplementation);
ENGINE_REGISTER(SpecificEnemy);
ENGINE_REGISTER(BossEnemy);
ENGINE_REGISTER(DummySpecificEnemy);
