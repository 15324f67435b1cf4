/*
 * Registers Sprite and binds the names width, height and texture to its private members.
 */
#include "engine/media/Sprite.h"

#include "engine/core/FieldCodec.h"

namespace engine {

ENGINE_REGISTER(Sprite);

void Sprite::DeclareFields(FieldList<Sprite>& fields) { fields.Add("width", &Sprite::_width).Add("height", &Sprite::_height).Add("texture", &Sprite::_texture); }

}  // namespace engine
