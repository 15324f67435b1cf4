#pragma once
// The hierarchy of game objects and their poses. Every GameObject has exactly one Transform,
// its first component. A root transform has no parent (templates too; tell them apart with
// GameObject::IsTemplate). Children keep sibling order, which later decides draw order.
// Poses are kept local (position, rotation, scale relative to the parent) and world values
// are computed through the parent chain; axes follow the left-handed convention of
// engine/math (+X right, +Y up, +Z forward), angles in degrees.
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/MathJson.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

class Transform : public Component {
    ENGINE_CLASS(Transform, Component)

public:
    static void DeclareFields(FieldList<Transform>& fields);

    Transform* GetParent() const { return _parent; }
    // Re-parents within the parent's scene; null moves the object to its scene's root. With
    // keepWorldPose the object stays where it is in the world, else its local pose is kept.
    void SetParent(Transform* parent, bool keepWorldPose = true);

    Vector3 GetLocalPosition() const { return _localPosition; }
    void SetLocalPosition(Vector3 position) { _localPosition = position; }
    Quaternion GetLocalRotation() const { return _localRotation; }
    void SetLocalRotation(Quaternion rotation) { _localRotation = rotation.Normalized(); }
    // Each angle in [0, 360).
    Vector3 GetLocalEulerAngles() const { return _localRotation.EulerAngles(); }
    void SetLocalEulerAngles(Vector3 degrees) { _localRotation = Quaternion::Euler(degrees); }
    Vector3 GetLocalScale() const { return _localScale; }
    void SetLocalScale(Vector3 scale) { _localScale = scale; }

    Vector3 GetPosition() const;
    void SetPosition(Vector3 position);
    Quaternion GetRotation() const;
    void SetRotation(Quaternion rotation);
    Vector3 GetEulerAngles() const { return GetRotation().EulerAngles(); }
    // The product of the scales up the chain (exact without rotated non-uniform scales).
    Vector3 GetLossyScale() const;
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

private:
    friend class GameObject;
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
    Vector3 _localPosition;
    Quaternion _localRotation;
    Vector3 _localScale = Vector3::One();
};

}  // namespace engine
