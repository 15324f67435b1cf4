#pragma once
// One body slot dressed by an object template spawned at the slot's points.
// A plain serializable record of look data.
#include "economy/skins/SkinType.h"
#include "engine/core/GameObject.h"

struct ObjectSkinElement {
    ::SkinType Type = ::SkinType::None;
    engine::Ref<engine::GameObject> SkinPrefab;

    static void DeclareFields(engine::FieldList<ObjectSkinElement>& fields);
};
