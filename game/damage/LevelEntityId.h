#pragma once
// An identity tag: an empty data asset. Fighters, bullets, barrels and breakable obstacles carry
// one, and damage sources skip receivers whose tag is on their exclude list. Identity is the
// asset itself (one live instance per file), never its name.
#include "engine/content/Asset.h"

class LevelEntityId : public engine::Asset {
    ENGINE_CLASS(LevelEntityId, engine::Asset)
};
