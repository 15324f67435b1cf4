/*
 * Registers the sprite component and names its sprite and colour fields for the field codec.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/FieldCodec.h"

namespace engine {

ENGINE_REGISTER(SpriteRenderer);

void SpriteRenderer::DeclareFields(FieldList<SpriteRenderer>& fields) {
    fields.Add("sprite", &SpriteRenderer::_sprite).Add("color", &SpriteRenderer::_color);
}

}  // namespace engine
