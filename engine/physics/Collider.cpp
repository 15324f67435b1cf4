/*
 * Ties each collider to a PhysicsEntry, either the one of a body above it or one it creates and
 * owns. Reattach picks the entry and Detach leaves it, and both tell the world what changed.
 * Setters check their value, store it and mark the entry through ShapeChanged; the Bullet shape
 * itself comes from MakeScaledShape, which each collider type supplies and GetBounds also uses.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

ENGINE_REGISTER(BoxCollider);
ENGINE_REGISTER(SphereCollider);
ENGINE_REGISTER(CapsuleCollider);

namespace {

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The false result lets a setter return early, keeping the old value and leaving the entry
// unmarked.
bool CheckVector(Vector3 v, const char* what) {
    if (Finite(v)) return true;
    LogError(std::string(what) + ": the value must be finite");
    return false;
}

bool CheckLength(float value, const char* what) {
    if (std::isfinite(value) && value >= 0) return true;
    LogError(std::string(what) + ": the value must be finite and not negative");
    return false;
}

}  // namespace

void Collider::DeclareFields(FieldList<Collider>& fields) { fields.Add("isTrigger", &Collider::_isTrigger); }

// The derived part is already gone here, so the collider must leave its entry's list before a
// shape is asked of it. After OnDestroy has run, Detach finds no entry and returns at once.
Collider::~Collider() {
    ForgetPairs();
    Detach();
}

void Collider::SetIsTrigger(bool isTrigger) {
    if (_isTrigger == isTrigger) return;
    _isTrigger = isTrigger;
    // The flag decides which entry the collider belongs to, so a change means choosing again.
    // Without an entry, the next Reattach reads the new flag.
    if (_entry != nullptr) Reattach();
}

Rigidbody* Collider::AttachedRigidbody() const {
    // The walk starts at the collider's own object, so a body there wins over one on a parent.
    for (const Transform* at = GetGameObject() != nullptr ? &GetTransform() : nullptr; at != nullptr; at = at->GetParent())
        if (Rigidbody* body = at->GetGameObject()->GetComponent<Rigidbody>()) return body;
    return nullptr;
}

Bounds Collider::GetBounds() const {
    if (!IsActiveAndEnabled()) return Bounds();
    const Transform& transform = GetTransform();
    const Vector3 scale = transform.GetLossyScale();
    // Shapes take positive scales, so a mirrored axis loses its sign here.
    const Vector3 size{std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)};
    std::unique_ptr<btCollisionShape> shape = MakeScaledShape(size);
    const Vector3 c = ShapeCenter();
    // The offset keeps the signed scale: a centre x of 1 under a scale of -2 lands at -2 along the
    // local axis, while the shape is sized by 2.
    const Vector3 center = transform.GetPosition() + transform.GetRotation() * Vector3{c.x * scale.x, c.y * scale.y, c.z * scale.z};
    btVector3 min, max;
    shape->getAabb(btTransform(ToBt(transform.GetRotation()), ToBt(center)), min, max);
    return Bounds::FromMinMax(FromBt(min), FromBt(max));
}

void Collider::OnEnable() { Reattach(); }
// An object that is still active and not being destroyed means that just the collider was switched
// off, which is the case that keeps the pairs.
void Collider::OnDisable() {
    // Pooled objects come back in other hands: a deactivated collider starts with no ignores.
    const bool keepPairs = GetGameObject() != nullptr && GetGameObject()->ActiveInHierarchy() && !IsBeingDestroyed();
    if (!keepPairs) ForgetPairs();
    Detach();
}

void Collider::OnDestroy() {
    ForgetPairs();
    Detach();
}

// Looks up the runtime and the world without requiring either, so teardown after they are gone
// does nothing.
void Collider::ForgetPairs() {
    if (Runtime* runtime = Runtime::TryCurrent())
        if (PhysicsWorld* world = runtime->FindService<PhysicsWorld>()) world->ForgetIgnoredPairs(*this);
}

void Collider::ShapeChanged() {
    // Nothing to mark while detached; Reattach marks the entry when the collider joins one.
    if (_entry == nullptr) return;
    if (PhysicsWorld::Impl* world = LiveWorldImpl()) world->MarkChanged(*_entry, ShapeChange);
}

void Collider::Detach() {
    if (_entry == nullptr) return;
    PhysicsEntry* entry = _entry;
    _entry = nullptr;
    entry->colliders.erase(std::remove(entry->colliders.begin(), entry->colliders.end(), this), entry->colliders.end());
    PhysicsWorld::Impl* world = LiveWorldImpl();
    if (entry == _own) {
        // The world must drop the entry before it is deleted, since Discard works on the entry
        // itself. With no live world, freeing it is all that remains.
        if (world != nullptr) world->Discard(*entry);
        delete _own;
        _own = nullptr;
    } else if (world != nullptr) {
        // A body's entry outlives this collider, so it is marked to have its shape made up again
        // without it.
        world->MarkChanged(*entry, ShapeChange);
    }
}

// Leaves the old entry first, so it can be called in any state without listing the collider twice
// or leaking an owned entry. An inactive or dying collider simply ends up detached.
void Collider::Reattach() {
    Detach();
    if (!IsActiveAndEnabled() || !IsAlive() || IsBeingDestroyed()) return;
    PhysicsWorld::Impl& world = CurrentPhysicsWorld().Internal();
    Rigidbody* body = AttachedRigidbody();
    // A body that has no entry yet cannot be joined, so the collider gets its own object, as a
    // trigger does.
    if (!_isTrigger && body != nullptr && body->Entry() != nullptr) {
        _entry = body->Entry();
    } else {
        _own = new PhysicsEntry();
        _own->object = GetGameObject();
        _own->trigger = _isTrigger;
        _entry = _own;
    }
    _entry->colliders.push_back(this);
    world.MarkChanged(*_entry, ShapeChange);
}

void BoxCollider::DeclareFields(FieldList<BoxCollider>& fields) {
    fields.Add("center", &BoxCollider::_center);
    fields.Add("size", &BoxCollider::_size);
}

void BoxCollider::SetCenter(Vector3 center) {
    if (!CheckVector(center, "BoxCollider::SetCenter")) return;
    _center = center;
    ShapeChanged();
}

void BoxCollider::SetSize(Vector3 size) {
    if (!CheckVector(size, "BoxCollider::SetSize")) return;
    _size = size;
    ShapeChanged();
}

// Half extents come from size times scale: size (2, 1, 1) at scale (1, 3, 1) gives (1, 1.5, 0.5)
// and the full 0.04 margin. A thinnest half extent of 0.01 brings the margin down to 0.005.
std::unique_ptr<btCollisionShape> BoxCollider::MakeScaledShape(Vector3 scale) const {
    const Vector3 half{std::fabs(_size.x) * scale.x * 0.5f, std::fabs(_size.y) * scale.y * 0.5f,
                       std::fabs(_size.z) * scale.z * 0.5f};
    auto shape = std::make_unique<btBoxShape>(ToBt(half));
    // Bullet keeps the margin inside a box's extents, so thin boxes need a thin margin.
    shape->setMargin(std::min<btScalar>(0.04f, std::min({half.x, half.y, half.z}) * 0.5f));
    return shape;
}

void SphereCollider::DeclareFields(FieldList<SphereCollider>& fields) {
    fields.Add("center", &SphereCollider::_center);
    fields.Add("radius", &SphereCollider::_radius);
}

void SphereCollider::SetCenter(Vector3 center) {
    if (!CheckVector(center, "SphereCollider::SetCenter")) return;
    _center = center;
    ShapeChanged();
}

void SphereCollider::SetRadius(float radius) {
    if (!CheckLength(radius, "SphereCollider::SetRadius")) return;
    _radius = radius;
    ShapeChanged();
}

// A radius of 0.5 at scale (1, 3, 2) gives 1.5.
std::unique_ptr<btCollisionShape> SphereCollider::MakeScaledShape(Vector3 scale) const {
    // A sphere stays round: the largest axis scale wins.
    return std::make_unique<btSphereShape>(std::fabs(_radius) * std::max({scale.x, scale.y, scale.z}));
}

void CapsuleCollider::DeclareFields(FieldList<CapsuleCollider>& fields) {
    fields.Add("center", &CapsuleCollider::_center);
    fields.Add("radius", &CapsuleCollider::_radius);
    fields.Add("height", &CapsuleCollider::_height);
    fields.Add("direction", &CapsuleCollider::_direction);
}

void CapsuleCollider::SetCenter(Vector3 center) {
    if (!CheckVector(center, "CapsuleCollider::SetCenter")) return;
    _center = center;
    ShapeChanged();
}

void CapsuleCollider::SetRadius(float radius) {
    if (!CheckLength(radius, "CapsuleCollider::SetRadius")) return;
    _radius = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    if (!CheckLength(height, "CapsuleCollider::SetHeight")) return;
    _height = height;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int direction) {
    if (direction < 0 || direction > 2) {
        LogError("CapsuleCollider::SetDirection: " + std::to_string(direction) + " is not 0, 1 or 2");
        return;
    }
    _direction = direction;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> CapsuleCollider::MakeScaledShape(Vector3 scale) const {
    // The declared field writes the member directly, past the range check in SetDirection, so a
    // stored 5 is treated as 2 here.
    const int direction = std::clamp(_direction, 0, 2);
    const float along = direction == 0 ? scale.x : direction == 1 ? scale.y : scale.z;
    const float across = direction == 0 ? std::max(scale.y, scale.z)
                         : direction == 1 ? std::max(scale.x, scale.z)
                                          : std::max(scale.x, scale.y);
    const float radius = std::fabs(_radius) * across;
    // A height below the diameter is a sphere, as the caps meet.
    const float cylinder = std::max(0.0f, std::fabs(_height) * along - 2 * radius);
    // Bullet's capsule height leaves out the caps, hence the cylinder length; its plain capsule
    // stands along Y, which serves direction 1.
    if (direction == 0) return std::make_unique<btCapsuleShapeX>(radius, cylinder);
    if (direction == 2) return std::make_unique<btCapsuleShapeZ>(radius, cylinder);
    return std::make_unique<btCapsuleShape>(radius, cylinder);
}

}  // namespace engine
