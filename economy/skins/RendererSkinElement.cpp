/*
 * Binds field names to the members of the mesh look record.
 */
#include "economy/skins/RendererSkinElement.h"

#include "engine/core/FieldCodec.h"

void RendererSkinElement::DeclareFields(engine::FieldList<RendererSkinElement>& fields) {
    // The strings are separate from the member names, so renaming a member does not change its
    // field name.
    fields.Add("Type", &RendererSkinElement::Type)
        .Add("Mesh", &RendererSkinElement::Mesh)
        .Add("Materials", &RendererSkinElement::Materials)
        .Add("SkinnedMeshRenderer", &RendererSkinElement::SkinnedMeshRenderer)
        .Add("ShouldDisableRenderer", &RendererSkinElement::ShouldDisableRenderer);
}
