#include "engine/ui/RectTransform.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/math/MathJson.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ExecuteEvents.h"

namespace engine {

ENGINE_REGISTER(RectTransform);

void RectTransform::DeclareFields(FieldList<RectTransform>& fields) {
    // Plain members: content gives fields in any order, and none of them may move the element
    // before the others are read.
    fields.Add("anchorMin", &RectTransform::_anchorMin)
        .Add("anchorMax", &RectTransform::_anchorMax)
        .Add("pivot", &RectTransform::_pivot)
        .Add("sizeDelta", &RectTransform::_sizeDelta)
        .AddAccessor("anchoredPosition", &RectTransform::AnchoredPosition, &RectTransform::SetAnchoredPositionField);
}

void RectTransform::SetAnchoredPositionField(Vector2 anchoredPosition) {
    _anchoredPosition = anchoredPosition;
    _anchoredFromFields = true;
}

bool RectTransform::IsScreenDriven() const {
    if (GetParent() != nullptr) return false;
    const GameObject* object = GetGameObject();
    if (object == nullptr) return false;
    const Canvas* canvas = object->GetComponent<Canvas>();
    return canvas != nullptr && canvas->GetRenderMode() != RenderMode::WorldSpace;
}

Rect RectTransform::ParentRect() const {
    const auto* parent = RectTransform::Of(GetParent());
    return parent != nullptr ? parent->GetRect() : Rect();
}

Rect RectTransform::ScreenRect() const {
    const ApplicationState& app = Runtime::Current().App();
    const Vector2 size(app.screenWidth, app.screenHeight);
    return Rect(-Vector2::Scale(_pivot, size), size);
}

Rect RectTransform::GetRect() const { return RectIn(ParentRect()); }

Rect RectTransform::SyncChain() const {
    const RectTransform* parent = RectTransform::Of(GetParent());
    const Rect parentRect = parent != nullptr ? parent->SyncChain() : Rect();
    const_cast<RectTransform*>(this)->SyncTo(parentRect);
    return RectIn(parentRect);
}

Vector2 RectTransform::AnchoredPosition() const {
    SyncChain();
    return _anchoredPosition;
}

RectTransform::Snapshot RectTransform::Take() const {
    TakeUpDirectMove(ParentRect());
    return Snapshot{GetRect(), _anchorMin, _anchorMax};
}

void RectTransform::Changed(const Snapshot& before) {
    Push(ParentRect());
    const Rect after = GetRect();
    if (!(after == before.rect)) {
        for (Transform* child : Children())
            if (auto* rect = RectTransform::Of(child)) Follow(*rect, before.rect, after);
    }
    if (!(after == before.rect) || !(_anchorMin == before.anchorMin) || !(_anchorMax == before.anchorMax)) Notify();
}

void RectTransform::Follow(RectTransform& child, const Rect& oldParent, const Rect& newParent) {
    const Rect oldRect = child.RectIn(oldParent);
    child.TakeUpDirectMove(oldParent);
    child.Push(newParent);
    const Rect newRect = child.RectIn(newParent);
    if (oldRect == newRect) return;
    for (Transform* grandchild : child.Children())
        if (auto* rect = RectTransform::Of(grandchild)) Follow(*rect, oldRect, newRect);
    child.Notify();
}

void RectTransform::Notify() {
    GameObject* object = GetGameObject();
    if (object == nullptr || !object->ActiveInHierarchy()) return;
    ExecuteEvents::Execute<IRectTransformDimensionsChangeHandler>(
        *object, [](IRectTransformDimensionsChangeHandler& handler) { handler.OnRectTransformDimensionsChange(); });
}

void RectTransform::SetAnchorMin(Vector2 anchorMin) { Change(_anchorMin, anchorMin); }

void RectTransform::SetAnchorMax(Vector2 anchorMax) { Change(_anchorMax, anchorMax); }

void RectTransform::SetPivot(Vector2 pivot) { Change(_pivot, pivot); }

void RectTransform::SetSizeDelta(Vector2 sizeDelta) { Change(_sizeDelta, sizeDelta); }

void RectTransform::SetAnchoredPosition(Vector2 anchoredPosition) { Change(_anchoredPosition, anchoredPosition); }

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const Snapshot before = Take();
    const Rect parent = ParentRect();
    if (axis == Axis::Horizontal) {
        _sizeDelta.x = size - parent.width * (_anchorMax.x - _anchorMin.x);
    } else {
        _sizeDelta.y = size - parent.height * (_anchorMax.y - _anchorMin.y);
    }
    Changed(before);
}

void RectTransform::GetWorldCorners(Vector3 (&corners)[4]) const {
    const Rect rect = SyncChain();
    corners[0] = TransformPoint({rect.XMin(), rect.YMin(), 0});
    corners[1] = TransformPoint({rect.XMin(), rect.YMax(), 0});
    corners[2] = TransformPoint({rect.XMax(), rect.YMax(), 0});
    corners[3] = TransformPoint({rect.XMax(), rect.YMin(), 0});
}

}  // namespace engine
