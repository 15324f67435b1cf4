/*
 * Replaces the renderer's shared materials with copies in Awake, using the reference that content
 * supplies or that OnValidate fills from the same object.
 */
#include "framework/helpers/MaterialCloner.h"

#include <vector>

#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"

ENGINE_REGISTER(MaterialCloner);

void MaterialCloner::DeclareFields(engine::FieldList<MaterialCloner>& fields) {
    fields.Add("meshRenderer", &MaterialCloner::meshRenderer);
}

void MaterialCloner::OnValidate() {
    if (!meshRenderer) meshRenderer = GetComponent<engine::Renderer>();
}

void MaterialCloner::Awake() {
    engine::Renderer* renderer = meshRenderer.Get();
    if (renderer == nullptr) {
        engine::LogError("MaterialCloner on " + GetGameObject()->GetName() + " has no renderer");
        return;
    }
    std::vector<engine::Ref<engine::Material>> copies;
    // An empty slot is kept as a null entry, so the slots after it keep their indices.
    for (const engine::Ref<engine::Material>& material : renderer->SharedMaterials())
        copies.emplace_back(material ? material->Copy() : nullptr);
    renderer->SetSharedMaterials(std::move(copies));
}
