/*
 * Awake writes the configured layer and order to whichever of the two renderers is present, then
 * optionally shifts the object by an amount derived from the same order. OnValidate only fills
 * references that are still empty.
 */
#include "framework/helpers/SortingOrder.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

ENGINE_REGISTER(SortingOrder);

namespace {

constexpr float DepthPerOrder = 0.001f;

}  // namespace

void SortingOrder::DeclareFields(engine::FieldList<SortingOrder>& fields) {
    fields.Add("sortingRender", &SortingOrder::sortingRender)
        .Add("sortingRenderName", &SortingOrder::sortingRenderName)
        .Add("mesh", &SortingOrder::mesh)
        .Add("spriteRenderer", &SortingOrder::spriteRenderer)
        .Add("shouldChangeTransform", &SortingOrder::shouldChangeTransform);
}

void SortingOrder::OnValidate() {
    if (!mesh) mesh = GetComponent<engine::MeshRenderer>();
    if (!spriteRenderer) spriteRenderer = GetComponent<engine::SpriteRenderer>();
}

void SortingOrder::Awake() {
    // The casts give both pointers one common type, without which the braced list could not be
    // deduced.
    for (engine::Renderer* renderer : {static_cast<engine::Renderer*>(mesh.Get()), static_cast<engine::Renderer*>(spriteRenderer.Get())}) {
        if (renderer == nullptr) continue;
        renderer->SetSortingLayerName(sortingRenderName);
        renderer->SetSortingOrder(sortingRender);
    }
    if (!shouldChangeTransform) return;
    engine::Transform& transform = GetTransform();
    engine::Vector3 position = transform.GetLocalPosition();
    // Order 5 raises the object by 0.005 and order -5 lowers it by as much. The shift adds to the
    // present position, so running it twice would apply it twice.
    position.y += static_cast<float>(sortingRender) * DepthPerOrder;
    transform.SetLocalPosition(position);
}
