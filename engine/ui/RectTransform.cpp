/*
 * Works out an element's rectangle from its parent's and keeps the local position in step with the
 * anchored position. Each setter runs the same sequence: Take absorbs a direct move and remembers
 * the old rectangle, the value changes, and Changed moves the element, then its subtree, then
 * calls the handlers. Reads that depend on positions go through SyncChain first, while GetRect
 * needs no sync because a rectangle depends on anchors, pivots and sizes, not on local positions.
 */
#include "engine/ui/RectTransform.h"

#include <vector>

#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/MathJson.h"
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

// Only stores the value, as the parent and the other fields may not be set yet. The flag makes the
// next sync place the element by this value instead of taking the local position for a direct
// move.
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

// The pivot is the origin here too: with a pivot of (0.5, 0.5) and a 1920 x 1080 screen the
// rectangle starts at (-960, -540).
Rect RectTransform::ScreenRect() const {
    const ApplicationState& app = Runtime::Current().App();
    const Vector2 size(app.screenWidth, app.screenHeight);
    return Rect(-Vector2::Scale(_pivot, size), size);
}

Rect RectTransform::GetRect() const { return RectIn(ParentRect()); }

// Ancestors come first, since each element is placed in its parent's rectangle and world points
// depend on the whole chain. The cast is there because const reads also have to write a pending
// position to the transform.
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

// A direct move has to be taken up before any value changes: it is measured from the anchor point,
// which new anchors or a new pivot would shift.
RectTransform::Snapshot RectTransform::Take() const {
    TakeUpDirectMove(ParentRect());
    return Snapshot{GetRect(), _anchorMin, _anchorMax};
}

void RectTransform::Changed(const Snapshot& before) {
    Push(ParentRect());
    const Rect after = GetRect();
    // Handlers run only once the whole subtree has moved: one that adds or destroys elements
    // would otherwise change the child lists this walk is reading.
    std::vector<Ref<RectTransform>> changed;
    // Children depend on this element only through its rectangle, so when that is unchanged the
    // subtree needs no walk.
    if (!(after == before.rect)) FollowChildren(before.rect, after, changed);
    // Anchors can change while the rectangle stays equal, for example from a joined (0, 0) to a
    // joined (1, 1), and that is notified too. A new anchored position alone notifies nobody.
    if (!(after == before.rect) || !(_anchorMin == before.anchorMin) || !(_anchorMax == before.anchorMax))
        changed.emplace_back(this);
    for (const Ref<RectTransform>& element : changed)
        if (RectTransform* live = element.Get()) live->Notify();
}

void RectTransform::FollowChildren(const Rect& oldRect, const Rect& newRect, std::vector<Ref<RectTransform>>& changed) {
    // Depth first with an explicit stack (deep trees must not exhaust the call stack); an
    // element whose rectangle changed is listed after its own subtree, children in sibling order.
    struct Level {
        RectTransform* element;
        Rect oldRect, newRect;
        std::size_t next = 0;
    };
    std::vector<Level> stack{Level{this, oldRect, newRect}};
    while (!stack.empty()) {
        // This reference is dead after the push_back below, which may move the stack's storage;
        // each pass fetches it again.
        Level& level = stack.back();
        const auto& children = level.element->Children();
        if (level.next == children.size()) {
            if (stack.size() > 1) changed.emplace_back(level.element);
            stack.pop_back();
            continue;
        }
        RectTransform* child = RectTransform::Of(children[level.next++]);
        if (child == nullptr) continue;
        const Rect childOld = child->RectIn(level.oldRect);
        // The old rectangle serves to read a direct move, the new one to place the child. With the
        // parent's x range growing from -100..100 to -150..150, a child anchored at the right edge
        // with anchored x -10 goes from local x 90 to 140.
        child->TakeUpDirectMove(level.oldRect);
        child->Push(level.newRect);
        const Rect childNew = child->RectIn(level.newRect);
        // A child whose rectangle stayed the same has still been moved, but its own children need
        // no change.
        if (!(childOld == childNew)) stack.push_back(Level{child, childOld, childNew});
    }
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
        // The anchors' span is taken off first: for a parent 800 wide, anchors at 0.25 and 0.75
        // span 400, so a size of 500 gives a size delta of 100.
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
