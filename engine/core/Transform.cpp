/*
 * Keeps the parent and child links of a hierarchy and a lazily computed world pose for each
 * transform. Setters store local values and mark the cached pose dirty; World later recomputes the
 * dirty run from the top down. The walks rely on one rule: below a dirty transform everything is
 * dirty, so above a clean one everything is clean. SetParent changes the links, and with them the
 * scene's root list, the subtree's scene and its activity.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/core/Scene.h"

namespace engine {

void Transform::DeclareFields(FieldList<Transform>& fields) {
    // Through the setters, so that a read or a copy marks the cached world pose.
    fields.AddAccessor("localPosition", &Transform::GetLocalPosition, &Transform::SetLocalPosition)
        .AddAccessor("localRotation", &Transform::GetLocalRotation, &Transform::SetLocalRotation)
        .AddAccessor("localScale", &Transform::GetLocalScale, &Transform::SetLocalScale);
}

namespace {
Vector3 Scaled(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
Vector3 Divided(Vector3 a, Vector3 b) {
    // A zero divisor gives 0 on its axis: (6, 4, 2) by (2, 0, 1) is (3, 0, 2).
    auto safe = [](float v, float d) { return d == 0 ? 0.0f : v / d; };
    return {safe(a.x, b.x), safe(a.y, b.y), safe(a.z, b.z)};
}
// Children are most often removed near one end (a pool hands out its oldest child and takes
// returns at the back; popups are raised to the top), so the search runs from both ends.
void RemoveChild(std::vector<Transform*>& children, const Transform* child) {
    std::size_t front = 0;
    std::size_t back = children.size();
    // With ten children, the one at index 8 is found at the fourth comparison, after 0, 9 and 1.
    // The erase keeps the order of the others, and a child that isn't listed changes nothing.
    while (front < back) {
        if (children[front] == child) {
            children.erase(children.begin() + static_cast<std::ptrdiff_t>(front));
            return;
        }
        --back;
        if (children[back] == child) {
            children.erase(children.begin() + static_cast<std::ptrdiff_t>(back));
            return;
        }
        ++front;
    }
}

// The walks' stack: on the C++ stack while it is small, which it is for every hierarchy a game
// builds, so that marking and reading poses never allocates; it spills to the heap beyond.
template <class T>
class WalkStack {
public:
    void Push(T value) {
        if (_count < Inline) {
            _inline[_count++] = value;
        } else {
            _spill.push_back(value);
        }
    }
    // The inline count is enough: the spill is used only when all 64 inline slots are full, and
    // Pop empties the spill first. After 70 pushes 64 values are inline and 6 spilled.
    bool Empty() const { return _count == 0; }
    T Pop() {
        if (!_spill.empty()) {
            T value = _spill.back();
            _spill.pop_back();
            return value;
        }
        // Needs a stack that isn't empty; callers test Empty first.
        return _inline[--_count];
    }

private:
    static constexpr int Inline = 64;
    T _inline[Inline];
    int _count = 0;
    std::vector<T> _spill;
};
}  // namespace

// Answers true, with an error logged, only while the owner lives on. When the whole GameObject is
// being destroyed, its Transform may go with it.
bool Transform::RefusesDestroyAlone() const {
    const GameObject* owner = GetGameObject();
    if (owner == nullptr || owner->IsBeingDestroyed()) return false;
    LogError("Can't destroy the Transform of " + owner->GetName() + " on its own; destroy the GameObject instead");
    return true;
}

const Transform::WorldPose& Transform::World() const {
    if (!_worldDirty) return _world;
    // The dirty run above this transform ends at a clean ancestor (or the root); compute it from
    // the top down.
    WalkStack<const Transform*> run;
    // Pushed from this transform upwards, so that popping starts at the topmost dirty one.
    // ComputeWorld reads its parent's cache without checking it and needs this order.
    for (const Transform* t = this; t != nullptr && t->_worldDirty; t = t->_parent) run.Push(t);
    while (!run.Empty()) run.Pop()->ComputeWorld();
    return _world;
}

void Transform::ComputeWorld() const {
    // The local axes, scaled first and then rotated; together they act as the columns of a matrix.
    // Keeping them lets the world axes hold the shear that a rotated child under an unevenly
    // scaled parent gets, which a rotation and a scale alone can't express.
    const Vector3 scaledAxes[3] = {_localRotation * Vector3{_localScale.x, 0, 0}, _localRotation * Vector3{0, _localScale.y, 0},
                                   _localRotation * Vector3{0, 0, _localScale.z}};
    if (_parent == nullptr) {
        _world.position = _localPosition;
        _world.rotation = _localRotation;
        _world.lossyScale = _localScale;
        for (int i = 0; i < 3; ++i) _world.axes[i] = scaledAxes[i];
    } else {
        const WorldPose& up = _parent->_world;
        const auto apply = [&up](Vector3 v) { return up.axes[0] * v.x + up.axes[1] * v.y + up.axes[2] * v.z; };
        // Under a parent at x = 10 with scale 2 and no rotation, a local x of 3 ends up at 3 * 2 +
        // 10 = 16.
        _world.position = apply(_localPosition) + up.position;
        _world.rotation = up.rotation * _localRotation;
        // A plain product per axis that leaves rotation between the levels out, so it can differ
        // from the lengths of the axes.
        _world.lossyScale = Scaled(up.lossyScale, _localScale);
        for (int i = 0; i < 3; ++i) _world.axes[i] = apply(scaledAxes[i]);
    }
    _worldDirty = false;
}

void Transform::MarkSubtreeDirty() {
    _worldDirty = true;
    if (_children.empty()) return;
    WalkStack<Transform*> pending;
    // A child that is already dirty has a dirty subtree and is skipped, which keeps repeated
    // changes between two reads cheap.
    for (Transform* child : _children)
        if (!child->_worldDirty) pending.Push(child);
    while (!pending.Empty()) {
        Transform* t = pending.Pop();
        t->_worldDirty = true;
        for (Transform* child : t->_children)
            if (!child->_worldDirty) pending.Push(child);
    }
}

Vector3 Transform::TransformPoint(Vector3 localPoint) const {
    const WorldPose& world = World();
    return world.axes[0] * localPoint.x + world.axes[1] * localPoint.y + world.axes[2] * localPoint.z + world.position;
}

Vector3 Transform::InverseTransformPoint(Vector3 worldPoint) const {
    // Undone level by level from the root down, so that a zero scale gives 0 on its axis
    // rather than a singular matrix.
    WalkStack<const Transform*> chain;
    for (const Transform* t = this; t != nullptr; t = t->_parent) chain.Push(t);
    Vector3 point = worldPoint;
    while (!chain.Empty()) {
        const Transform* t = chain.Pop();
        // Takes off position, rotation and scale in the reverse of the order in which ComputeWorld
        // applies them: world x = 16 under a parent at 10 with scale 2 gives (16 - 10) / 2 = 3.
        // The conjugate undoes a rotation only if the quaternion has unit length.
        point = Divided(t->_localRotation.Conjugate() * (point - t->_localPosition), t->_localScale);
    }
    return point;
}

void Transform::SetPosition(Vector3 position) {
    // Where an ancestor has a zero scale, the position on that axis can't be recovered and becomes
    // 0.
    _localPosition = _parent ? _parent->InverseTransformPoint(position) : position;
    MarkWorldDirty();
}

void Transform::SetRotation(Quaternion rotation) {
    // Normalized so that rounding doesn't build up over many calls and the conjugate stays a true
    // inverse.
    _localRotation = (_parent ? _parent->GetRotation().Conjugate() * rotation : rotation).Normalized();
    MarkWorldDirty();
}

void Transform::ResetLocalPose() {
    _localPosition = Vector3::Zero();
    _localRotation = Quaternion::Identity();
    _localScale = Vector3::One();
    MarkWorldDirty();
}

int Transform::Depth() const {
    int depth = 0;
    // Counts this transform too, so a root has depth 1.
    for (const Transform* t = this; t != nullptr; t = t->_parent) ++depth;
    return depth;
}

int Transform::SubtreeDepth() const {
    if (_children.empty()) return 1;
    int deepest = 1;
    WalkStack<std::pair<const Transform*, int>> pending;
    // Each pending entry carries its own level, counted from 1 at this transform, so no recursion
    // is needed.
    pending.Push({this, 1});
    while (!pending.Empty()) {
        const auto [t, depth] = pending.Pop();
        deepest = std::max(deepest, depth);
        for (const Transform* child : t->_children) pending.Push({child, depth + 1});
    }
    return deepest;
}

// All refusals come before the first change, so a refused call leaves links, pose and scene as
// they were. A call with the current parent returns at once.
void Transform::SetParent(Transform* parent, bool keepWorldPose) {
    GameObject* self = GetGameObject();
    if (parent == _parent) return;
    // A loop in the parent links would make every walk up the hierarchy endless.
    if (parent != nullptr && (parent == this || parent->IsChildOf(this))) {
        LogError("Can't parent " + self->GetName() + " under its own descendant");
        return;
    }
    if (parent != nullptr && parent->GetGameObject()->IsTemplate() != self->IsTemplate()) {
        LogError("Can't mix template and scene objects in one hierarchy: " + self->GetName());
        return;
    }
    // Both depths count from 1, so their sum is the depth of the deepest level after the move: a
    // parent at depth 3 and a subtree of 2 levels make 5.
    if (parent != nullptr && parent->Depth() + SubtreeDepth() > MaxDepth) {
        LogError("Can't parent " + self->GetName() + " under " + parent->GetName() + ": the hierarchy would be more than " +
                 std::to_string(MaxDepth) + " levels deep");
        return;
    }
    // Copied out: the cache is marked below.
    const WorldPose world = keepWorldPose ? World() : WorldPose{};
    if (_parent != nullptr) {
        RemoveChild(_parent->_children, this);
    } else if (!self->IsTemplate()) {
        if (Scene* scene = self->GetScene()) scene->RemoveRoot(self);
    }
    _parent = parent;
    MarkWorldDirty();
    if (keepWorldPose) {
        // The setters convert through the new parent, so they must follow the change of the link
        // above.
        SetPosition(world.position);
        SetRotation(world.rotation);
        // Written directly, as the pose is still marked from the setters; reading the parent's
        // scale computes only the parent and what is above it. A world scale of 6 under a parent
        // of 2 becomes 3.
        _localScale = _parent ? Divided(world.lossyScale, _parent->GetLossyScale()) : world.lossyScale;
    }
    if (parent != nullptr) {
        // The moved transform becomes the last sibling.
        parent->_children.push_back(this);
        if (!self->IsTemplate()) self->SetSceneRecursive(parent->GetGameObject()->SceneHandle());
    } else if (!self->IsTemplate()) {
        if (Scene* scene = self->GetScene()) scene->AddRoot(self);
    }
    // Comes last, when links, pose and scene are already those of the new place, because activity
    // in the hierarchy depends on the ancestors.
    if (!self->IsTemplate()) self->ApplyActivityChange();
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= ChildCount()) return nullptr;
    return _children[index];
}

int Transform::GetSiblingIndex() const {
    if (_parent == nullptr) {
        const Scene* scene = GetGameObject()->GetScene();
        // A root without a scene, or one its scene doesn't list, reports 0.
        if (scene == nullptr) return 0;
        const auto& roots = scene->RootObjects();
        auto it = std::find(roots.begin(), roots.end(), GetGameObject());
        return it == roots.end() ? 0 : static_cast<int>(it - roots.begin());
    }
    auto it = std::find(_parent->_children.begin(), _parent->_children.end(), this);
    return static_cast<int>(it - _parent->_children.begin());
}

void Transform::SetSiblingIndex(int index) {
    // The order of scene roots can't be changed here.
    if (_parent == nullptr) return;
    auto& siblings = _parent->_children;
    RemoveChild(siblings, this);
    // The index counts the siblings without this one: moving A to 2 in A B C D gives B C A D.
    // Values out of range go to the nearest end.
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    if (_parent == nullptr || _parent->_children.back() == this) return;
    // The size is one too many once this child is taken out, and the clamp turns it into the end.
    SetSiblingIndex(static_cast<int>(_parent->_children.size()));
}

Transform* Transform::Find(std::string_view name) const {
    // Looks at direct children only and returns the first whose name matches exactly.
    for (Transform* child : _children)
        if (child->GetGameObject()->GetName() == name) return child;
    return nullptr;
}

bool Transform::IsChildOf(const Transform* ancestor) const {
    // Starts at the parent, so a transform isn't its own child; SetParent tests that case
    // separately.
    for (const Transform* t = _parent; t != nullptr; t = t->_parent)
        if (t == ancestor) return true;
    return false;
}

}  // namespace engine
