/*
 * Copies the pose of a level's entry onto the child's root transform and declares the entry's
 * content fields.
 */
#include "game/levels/ChildPrefabEntity.h"

#include "engine/core/FieldCodec.h"

ENGINE_REGISTER(ChildPrefabEntity);

void DefaultChildPrefabInfo::DeclareFields(engine::FieldList<DefaultChildPrefabInfo>& fields) {
    fields.Add("Prefab", &DefaultChildPrefabInfo::Prefab)
        .Add("Parent", &DefaultChildPrefabInfo::Parent)
        .Add("Position", &DefaultChildPrefabInfo::Position)
        .Add("Rotation", &DefaultChildPrefabInfo::Rotation)
        .Add("LocalScale", &DefaultChildPrefabInfo::LocalScale);
}

// Only the pose is read; the entry's Prefab and Parent are not applied here.
void ChildPrefabEntity::Load(const CommonChildPrefabInfo& info) {
    engine::Transform& transform = GetTransform();
    transform.SetPosition(info.Position);
    transform.SetRotation(info.Rotation);
    transform.SetLocalScale(info.LocalScale);
}
