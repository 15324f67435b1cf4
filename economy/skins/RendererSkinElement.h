#pragma once
// One body slot dressed by a mesh and its materials, or hidden. The mesh and the skinned
// renderer whose bones it was made for are typed loosely until the engine models meshes and
// skinned renderers: any asset, any renderer.
#include <vector>

#include "economy/skins/SkinType.h"
#include "engine/content/Asset.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

struct RendererSkinElement {
    ::SkinType Type = ::SkinType::None;
    engine::Ref<engine::Asset> Mesh;
    std::vector<engine::Ref<engine::Material>> Materials;
    engine::Ref<engine::Renderer> SkinnedMeshRenderer;
    // Hide the slot's renderer instead of dressing it.
    bool ShouldDisableRenderer = false;

    static void DeclareFields(engine::FieldList<RendererSkinElement>& fields);
};
