#pragma once
// A drawn interface element: its rectangle is its object's RectTransform (an element on a plain
// Transform is never hit). A graphic takes hits while active and enabled, with raycast target
// on, the point inside its rectangle and its own hit test agreeing; see EventSystem for order.
// Drawing is the renderer's; this keeps what it draws.
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace engine {

class Camera;
class RectTransform;

class Graphic : public Behaviour {
    ENGINE_CLASS(Graphic, Behaviour)

public:
    static void DeclareFields(FieldList<Graphic>& fields);

    Color GetColor() const { return _color; }
    void SetColor(Color color) { _color = color; }
    bool RaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool raycastTarget) { _raycastTarget = raycastTarget; }

    RectTransform* GetRectTransform() const;

    // Called after the rectangle test passed; an element with holes or a custom shape says no
    // here. The camera is the canvas's camera (none for overlay canvases).
    virtual bool IsRaycastLocationValid(Vector2 screenPoint, const Camera* eventCamera) const;

    // Sizes the rectangle to the content's own size in pixels (nothing for a plain graphic).
    virtual void SetNativeSize() {}

private:
    Color _color = Color::White();
    bool _raycastTarget = true;
};

}  // namespace engine
