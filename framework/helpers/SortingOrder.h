#pragma once
// Puts its renderers into a sorting layer and order when created, and, for sprites stacked in
// one plane, lifts the object by order x 0.001 on its local Y so that the depth agrees with
// the sorting.
#include <string>

#include "engine/core/Component.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"

class SortingOrder : public engine::Behaviour {
    ENGINE_CLASS(SortingOrder, engine::Behaviour)

public:
    static void DeclareFields(engine::FieldList<SortingOrder>& fields);

    void Awake() override;
    // Content that leaves the reference empty gets the one on this object.
    void OnValidate() override;

private:
    int sortingRender = 0;
    std::string sortingRenderName = "Default";
    engine::Ref<engine::MeshRenderer> mesh;
    engine::Ref<engine::SpriteRenderer> spriteRenderer;
    bool shouldChangeTransform = true;
};
