/*
 * Registers the class with its colour and raycast target fields and supplies the default hit test,
 * which accepts every point until a subclass overrides it.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

ENGINE_REGISTER(Graphic);

void Graphic::DeclareFields(FieldList<Graphic>& fields) {
    fields.Add("color", &Graphic::_color).Add("raycastTarget", &Graphic::_raycastTarget);
}

RectTransform* Graphic::GetRectTransform() const { return RectTransform::Of(&GetTransform()); }

bool Graphic::IsRaycastLocationValid(Vector2 /*screenPoint*/, const Camera* /*eventCamera*/) const { return true; }

}  // namespace engine
