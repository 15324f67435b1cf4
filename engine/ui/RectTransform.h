#pragma once
// The transform of an interface element: a rectangle placed by anchors (fractions of the
// parent's rectangle), a pivot (fraction of its own), an anchored position (pivot relative to
// the anchor point) and a size delta (size beyond the anchors' span). Units are canvas pixels;
// a root canvas (overlay or camera) spans the screen with its origin at the screen's
// bottom-left, so world points under it are screen pixels, y up. A parentless element that is
// no root canvas, or one under a plain Transform, sees a parent rectangle of zero size.
// The anchored position is the truth and the transform's local x and y follow it: setters here
// move the subtree at once; a direct change of the local position (or a re-parent keeping the
// world pose) is taken up as a new anchored position at the next read. Rectangle or anchor
// changes notify IRectTransformDimensionsChangeHandler components of the element (and of
// children whose rectangles change with it) once the whole subtree has moved, children before
// their parents; a handler may add or destroy elements (one destroyed before its turn is not
// told). Main thread only.
#include <vector>

#include "engine/core/Transform.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace engine {

class RectTransform : public Transform {
    ENGINE_CLASS(RectTransform, Transform)

public:
    enum class Axis { Horizontal = 0, Vertical = 1 };

    static void DeclareFields(FieldList<RectTransform>& fields);

    Vector2 AnchorMin() const { return _anchorMin; }
    void SetAnchorMin(Vector2 anchorMin);
    Vector2 AnchorMax() const { return _anchorMax; }
    void SetAnchorMax(Vector2 anchorMax);
    Vector2 Pivot() const { return _pivot; }
    void SetPivot(Vector2 pivot);
    Vector2 AnchoredPosition() const;
    void SetAnchoredPosition(Vector2 anchoredPosition);
    Vector2 SizeDelta() const { return _sizeDelta; }
    void SetSizeDelta(Vector2 sizeDelta);

    // In the element's own space: the pivot is the origin.
    Rect GetRect() const;
    // Bottom-left, top-left, top-right, bottom-right, in world space.
    void GetWorldCorners(Vector3 (&corners)[4]) const;
    // Sets the size along one axis keeping the anchors (the size delta absorbs the difference).
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    // The rectangle the anchors refer to, in the parent's space (see the banner).
    Rect ParentRect() const;
    // Parentless, with an overlay or camera canvas on the object: its rectangle is the screen.
    bool IsScreenDriven() const;

    // The transform as a RectTransform, or null (a class check, cheaper than a dynamic cast).
    static RectTransform* Of(Transform* transform) {
        return transform != nullptr && transform->GetClass().IsA(StaticClass()) ? static_cast<RectTransform*>(transform) : nullptr;
    }
    static const RectTransform* Of(const Transform* transform) { return Of(const_cast<Transform*>(transform)); }

    // Internal (the hit test walks the tree top-down and already knows the parent's rectangle;
    // inline, as it runs for every element of every hit test).
    Rect RectIn(const Rect& parentRect) const {
        if (GetParent() == nullptr && IsScreenDriven()) return ScreenRect();
        const Vector2 size = Vector2::Scale(parentRect.Size(), _anchorMax - _anchorMin) + _sizeDelta;
        return Rect(-Vector2::Scale(_pivot, size), size);
    }
    // Where SyncTo would put the local x and y, without moving anything.
    Vector2 SyncedLocalPosition(const Rect& parentRect) const {
        if (!_anchoredFromFields) {
            const Vector3 local = GetLocalPosition();
            // Moved from outside: the element stays where it was put.
            if (local.x != _written.x || local.y != _written.y) return Vector2(local.x, local.y);
        }
        return AnchorReference(parentRect) + _anchoredPosition;
    }
    // Brings the local position in line with the anchored position for the given parent rect.
    void SyncTo(const Rect& parentRect) {
        TakeUpDirectMove(parentRect);
        Push(parentRect);
    }

private:
    struct Snapshot {
        Rect rect;
        Vector2 anchorMin, anchorMax;
    };
    Snapshot Take() const;
    // After a change of this element's own values: moves it, then the subtree, and notifies.
    void Changed(const Snapshot& before);
    // Keeps the children's anchored positions while this rectangle changes, down the subtree;
    // lists the elements whose rectangles changed, each after its subtree.
    void FollowChildren(const Rect& oldRect, const Rect& newRect, std::vector<Ref<RectTransform>>& changed);
    void Notify();
    Rect ScreenRect() const;
    Vector2 AnchorReference(const Rect& parentRect) const {
        const Vector2 anchor = _anchorMin + Vector2::Scale(_anchorMax - _anchorMin, _pivot);
        return parentRect.Min() + Vector2::Scale(parentRect.Size(), anchor);
    }
    void TakeUpDirectMove(const Rect& parentRect) const {
        if (_anchoredFromFields) {
            _anchoredFromFields = false;
            return;
        }
        const Vector3 local = GetLocalPosition();
        if (local.x != _written.x || local.y != _written.y)
            _anchoredPosition = Vector2(local.x, local.y) - AnchorReference(parentRect);
    }
    void Push(const Rect& parentRect) {
        const Vector2 at = AnchorReference(parentRect) + _anchoredPosition;
        const Vector3 local = GetLocalPosition();
        if (local.x != at.x || local.y != at.y) SetLocalPosition({at.x, at.y, local.z});
        _written = at;
    }
    // Brings the ancestors and this element in line, top-down; answers this element's rect.
    Rect SyncChain() const;
    // Sets one of this element's own values, then moves it, its subtree, and notifies.
    void Change(Vector2& member, Vector2 value) {
        const Snapshot before = Take();
        member = value;
        Changed(before);
    }

    // Set through content (or a copy): the anchored position wins over the local position.
    void SetAnchoredPositionField(Vector2 anchoredPosition);

    Vector2 _anchorMin{0.5f, 0.5f};
    Vector2 _anchorMax{0.5f, 0.5f};
    Vector2 _pivot{0.5f, 0.5f};
    Vector2 _sizeDelta{100, 100};
    mutable Vector2 _anchoredPosition;
    // The local x and y this element last wrote; anything else there was moved from outside.
    mutable Vector2 _written;
    mutable bool _anchoredFromFields = false;
};

// Told when the element's rectangle or anchors changed.
class IRectTransformDimensionsChangeHandler {
public:
    virtual ~IRectTransformDimensionsChangeHandler() = default;
    virtual void OnRectTransformDimensionsChange() = 0;
};

}  // namespace engine
