#pragma once
// The per-state behaviour of the body parts that behave alike; the first entry of a state wins,
// and a state without an entry leaves a part as it is.
#include <vector>

#include "engine/content/Asset.h"
#include "game/ragdoll/CollisionEntityStateInfo.h"

class CollisionEntitySettings : public engine::Asset {
    ENGINE_CLASS(CollisionEntitySettings, engine::Asset)

public:
    static void DeclareFields(engine::FieldList<CollisionEntitySettings>& fields);

    const CollisionEntityStateInfo* Find(CharacterState state) const;

    std::vector<CollisionEntityStateInfo> StateInfos;
};
