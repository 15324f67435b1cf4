#pragma once
// Gives its renderer private materials when created: every material slot gets a new copy, so
// later colour changes affect this object only. The copies belong to the runtime.
#include "engine/core/Component.h"
#include "engine/render/Renderer.h"

class MaterialCloner : public engine::Behaviour {
    ENGINE_CLASS(MaterialCloner, engine::Behaviour)

public:
    static void DeclareFields(engine::FieldList<MaterialCloner>& fields);

    void Awake() override;
    // Content that leaves the reference empty gets the one on this object.
    void OnValidate() override;

private:
    engine::Ref<engine::Renderer> meshRenderer;
};
