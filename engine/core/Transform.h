#pragma once
// The hierarchy of game objects and their poses. Every GameObject has exactly one Transform,
// its first component. A root transform has no parent (templates too; tell them apart with
// GameObject::IsTemplate). Children keep sibling order, which later decides draw order.
// Poses are kept local (position, rotation, scale relative to the parent); the world pose is
// cached per transform and recomputed on first read after a local change of the transform or
// of any ancestor, or a re-parenting (a change marks the subtree below it, stopping at parts
// already marked). Axes follow the left-handed convention of engine/math (+X right, +Y up,
// +Z forward), angles in degrees.
// A hierarchy is at most MaxDepth levels deep: SetParent refuses a move that would go deeper,
// as the content reader and Instantiate refuse such trees, each with one error line. Every
// walk here is a loop, never a recursion per level.
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

class Transform : public Component {
    ENGINE_CLASS(Transform, Component)

public:
    // Levels, a root being level 1. Far beyond any real scene or template (interfaces and rigs
    // stay under 30); what it bounds is hostile or broken content.
    static constexpr int MaxDepth = 256;

    static void DeclareFields(FieldList<Transform>& fields);

    Transform* GetParent() const { return _parent; }
    // Re-parents within the parent's scene; null moves the object to its scene's root. With
    // keepWorldPose the object stays where it is in the world, else its local pose is kept.
    void SetParent(Transform* parent, bool keepWorldPose = true);

    Vector3 GetLocalPosition() const { return _localPosition; }
    void SetLocalPosition(Vector3 position) {
        _localPosition = position;
        MarkWorldDirty();
    }
    Quaternion GetLocalRotation() const { return _localRotation; }
    void SetLocalRotation(Quaternion rotation) {
        _localRotation = Unit(rotation);
        MarkWorldDirty();
    }
    // Each angle in [0, 360).
    Vector3 GetLocalEulerAngles() const { return _localRotation.EulerAngles(); }
    void SetLocalEulerAngles(Vector3 degrees) {
        _localRotation = Quaternion::Euler(degrees);
        MarkWorldDirty();
    }
    Vector3 GetLocalScale() const { return _localScale; }
    void SetLocalScale(Vector3 scale) {
        _localScale = scale;
        MarkWorldDirty();
    }

    Vector3 GetPosition() const { return World().position; }
    void SetPosition(Vector3 position);
    Quaternion GetRotation() const { return World().rotation; }
    void SetRotation(Quaternion rotation);
    Vector3 GetEulerAngles() const { return GetRotation().EulerAngles(); }
    // The product of the scales up the chain (exact without rotated non-uniform scales).
    Vector3 GetLossyScale() const { return World().lossyScale; }
    // The pose at once, local position 0, scale 1, identity rotation relative to the parent.
    void ResetLocalPose();

    Vector3 Forward() const { return GetRotation() * Vector3::Forward(); }
    Vector3 Up() const { return GetRotation() * Vector3::Up(); }
    Vector3 Right() const { return GetRotation() * Vector3::Right(); }
    Vector3 TransformPoint(Vector3 localPoint) const;
    Vector3 InverseTransformPoint(Vector3 worldPoint) const;
    Vector3 TransformDirection(Vector3 localDirection) const { return GetRotation() * localDirection; }
    Vector3 InverseTransformDirection(Vector3 worldDirection) const { return GetRotation().Conjugate() * worldDirection; }
    int ChildCount() const { return static_cast<int>(_children.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& Children() const { return _children; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // Direct child by exact name.
    Transform* Find(std::string_view name) const;
    bool IsChildOf(const Transform* ancestor) const;
    // The level of this transform: 1 for a root.
    int Depth() const;
    // Levels of the hierarchy from this transform down: 1 without children.
    int SubtreeDepth() const;

protected:
    // A Transform lives and dies with its GameObject; destroying it alone would leave the
    // object without its first component.
    bool RefusesDestroyAlone() const override;

private:
    friend class GameObject;
    struct WorldPose {
        Vector3 position;
        Quaternion rotation;
        Vector3 lossyScale;
        // The columns of the linear part: a local point p lands at
        // axes[0] * p.x + axes[1] * p.y + axes[2] * p.z + position.
        Vector3 axes[3];
    };
    // A rotation that is unit length already is kept bit for bit (normalising it again moves
    // its last bits, and a copy's pose would then differ from its original's).
    static Quaternion Unit(Quaternion rotation) {
        const float length = Quaternion::Dot(rotation, rotation);
        return length > 1 - 1e-6f && length < 1 + 1e-6f ? rotation : rotation.Normalized();
    }
    const WorldPose& World() const;
    void ComputeWorld() const;
    // Whoever links _parent or _children directly (GameObject) calls this on the moved transform.
    void MarkWorldDirty() {
        if (!_worldDirty) MarkSubtreeDirty();
    }
    void MarkSubtreeDirty();

    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
    Vector3 _localPosition;
    Quaternion _localRotation;
    Vector3 _localScale = Vector3::One();
    // Dirty transforms have only dirty descendants; so every ancestor of a clean one is clean.
    mutable WorldPose _world;
    mutable bool _worldDirty = true;
};

}  // namespace engine
