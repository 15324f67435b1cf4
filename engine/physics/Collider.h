#pragma once
// The base of the colliders. A solid collider joins the nearest body on its object or above it
// (a compound shape placed where the collider is, relative to the body); otherwise, and always
// for a trigger, it is a Bullet object of its own that follows its transform (static without a
// body above it). Colliders take part while active and enabled; joining, leaving and shape
// changes are applied once, with the world's other changes, before the next step, sync or
// query, and child colliders moved relative to their body follow at the next sync. Bounds are computed from the current transform, so they are right in the same call
// that re-enables the collider; a disabled collider reports empty bounds. A collider's ignored
// pairs (PhysicsWorld::IgnoreCollision) are forgotten when its object is deactivated or it is
// destroyed; switching the collider's own enabled flag keeps them.
#include <memory>

#include "engine/core/Component.h"
#include "engine/math/Bounds.h"

class btCollisionShape;

namespace engine {

class Rigidbody;
struct PhysicsEntry;

class Collider : public Behaviour {
    ENGINE_CLASS(Collider, Behaviour)

public:
    static void DeclareFields(FieldList<Collider>& fields);
    ~Collider() override;

    bool IsTrigger() const { return _isTrigger; }
    void SetIsTrigger(bool isTrigger);
    Rigidbody* AttachedRigidbody() const;
    Bounds GetBounds() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Physics internals: the shape at the given (positive) scale around its own centre.
    virtual std::unique_ptr<btCollisionShape> MakeScaledShape(Vector3 scale) const = 0;
    virtual Vector3 ShapeCenter() const = 0;
    void Reattach();
    void Detach();
    PhysicsEntry* Entry() const { return _entry; }
    void SetEntry(PhysicsEntry* entry) { _entry = entry; }

protected:
    void ShapeChanged();

private:
    void ForgetPairs();

    bool _isTrigger = false;
    PhysicsEntry* _entry = nullptr;
    PhysicsEntry* _own = nullptr;  // owned: this collider's own Bullet object
};

class BoxCollider : public Collider {
    ENGINE_CLASS(BoxCollider, Collider)
public:
    static void DeclareFields(FieldList<BoxCollider>& fields);
    Vector3 GetCenter() const { return _center; }
    void SetCenter(Vector3 center);
    Vector3 GetSize() const { return _size; }
    void SetSize(Vector3 size);
    std::unique_ptr<btCollisionShape> MakeScaledShape(Vector3 scale) const override;
    Vector3 ShapeCenter() const override { return _center; }

private:
    Vector3 _center;
    Vector3 _size{1, 1, 1};
};

class SphereCollider : public Collider {
    ENGINE_CLASS(SphereCollider, Collider)
public:
    static void DeclareFields(FieldList<SphereCollider>& fields);
    Vector3 GetCenter() const { return _center; }
    void SetCenter(Vector3 center);
    float GetRadius() const { return _radius; }
    void SetRadius(float radius);
    std::unique_ptr<btCollisionShape> MakeScaledShape(Vector3 scale) const override;
    Vector3 ShapeCenter() const override { return _center; }

private:
    Vector3 _center;
    float _radius = 0.5f;
};

// Direction 0, 1, 2 = the local X, Y, Z axis; height includes both caps.
class CapsuleCollider : public Collider {
    ENGINE_CLASS(CapsuleCollider, Collider)
public:
    static void DeclareFields(FieldList<CapsuleCollider>& fields);
    Vector3 GetCenter() const { return _center; }
    void SetCenter(Vector3 center);
    float GetRadius() const { return _radius; }
    void SetRadius(float radius);
    float GetHeight() const { return _height; }
    void SetHeight(float height);
    int GetDirection() const { return _direction; }
    void SetDirection(int direction);
    std::unique_ptr<btCollisionShape> MakeScaledShape(Vector3 scale) const override;
    Vector3 ShapeCenter() const override { return _center; }

private:
    Vector3 _center;
    float _radius = 0.5f;
    float _height = 2.0f;
    int _direction = 1;
};

}  // namespace engine
