#pragma once
// Where a level puts one extra object template at initialisation: the template, the parent
// and the pose. DefaultChildPrefabInfo is its one concrete form. Rotation starts at identity
// and the scale at one, so an entry that sets only a position keeps the template's look.
#include "engine/core/ClassInfo.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

class ChildPrefabEntity;

struct CommonChildPrefabInfo {
    virtual ~CommonChildPrefabInfo() = 0;

    engine::Ref<ChildPrefabEntity> Prefab;
    engine::Ref<engine::Transform> Parent;
    engine::Vector3 Position;
    engine::Quaternion Rotation;
    engine::Vector3 LocalScale = engine::Vector3::One();
};

inline CommonChildPrefabInfo::~CommonChildPrefabInfo() = default;

struct DefaultChildPrefabInfo final : CommonChildPrefabInfo {
    static void DeclareFields(engine::FieldList<DefaultChildPrefabInfo>& fields);
};
