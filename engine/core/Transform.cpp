#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {

void Transform::DeclareFields(FieldList<Transform>& fields) {
    fields.Add("localPosition", &Transform::_localPosition)
        .AddAccessor("localRotation", &Transform::GetLocalRotation, &Transform::SetLocalRotation)
        .Add("localScale", &Transform::_localScale);
}

namespace {
Vector3 Scaled(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
Vector3 Divided(Vector3 a, Vector3 b) {
    auto safe = [](float v, float d) { return d == 0 ? 0.0f : v / d; };
    return {safe(a.x, b.x), safe(a.y, b.y), safe(a.z, b.z)};
}
// Children are most often removed near one end (a pool hands out its oldest child and takes
// returns at the back; popups are raised to the top), so the search runs from both ends.
void RemoveChild(std::vector<Transform*>& children, const Transform* child) {
    std::size_t front = 0;
    std::size_t back = children.size();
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
}  // namespace

Vector3 Transform::TransformPoint(Vector3 localPoint) const {
    Vector3 point = localPoint;
    for (const Transform* t = this; t != nullptr; t = t->_parent)
        point = t->_localPosition + t->_localRotation * Scaled(t->_localScale, point);
    return point;
}

Vector3 Transform::InverseTransformPoint(Vector3 worldPoint) const {
    const Vector3 inParent = _parent ? _parent->InverseTransformPoint(worldPoint) : worldPoint;
    return Divided(_localRotation.Conjugate() * (inParent - _localPosition), _localScale);
}

Vector3 Transform::GetPosition() const { return _parent ? _parent->TransformPoint(_localPosition) : _localPosition; }

void Transform::SetPosition(Vector3 position) {
    _localPosition = _parent ? _parent->InverseTransformPoint(position) : position;
}

Quaternion Transform::GetRotation() const {
    Quaternion rotation = _localRotation;
    for (const Transform* t = _parent; t != nullptr; t = t->_parent) rotation = t->_localRotation * rotation;
    return rotation;
}

void Transform::SetRotation(Quaternion rotation) {
    _localRotation = (_parent ? _parent->GetRotation().Conjugate() * rotation : rotation).Normalized();
}

Vector3 Transform::GetLossyScale() const {
    Vector3 scale = _localScale;
    for (const Transform* t = _parent; t != nullptr; t = t->_parent) scale = Scaled(t->_localScale, scale);
    return scale;
}

void Transform::ResetLocalPose() {
    _localPosition = Vector3::Zero();
    _localRotation = Quaternion::Identity();
    _localScale = Vector3::One();
}

void Transform::SetParent(Transform* parent, bool keepWorldPose) {
    GameObject* self = GetGameObject();
    if (parent == _parent) return;
    if (parent != nullptr && (parent == this || parent->IsChildOf(this))) {
        LogError("Can't parent " + self->GetName() + " under its own descendant");
        return;
    }
    if (parent != nullptr && parent->GetGameObject()->IsTemplate() != self->IsTemplate()) {
        LogError("Can't mix template and scene objects in one hierarchy: " + self->GetName());
        return;
    }
    const Vector3 worldPosition = GetPosition();
    const Quaternion worldRotation = GetRotation();
    const Vector3 worldScale = GetLossyScale();
    if (_parent != nullptr) {
        RemoveChild(_parent->_children, this);
    } else if (!self->IsTemplate()) {
        if (Scene* scene = self->GetScene()) scene->RemoveRoot(self);
    }
    _parent = parent;
    if (keepWorldPose) {
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        _localScale = _parent ? Divided(worldScale, _parent->GetLossyScale()) : worldScale;
    }
    if (parent != nullptr) {
        parent->_children.push_back(this);
        if (!self->IsTemplate()) self->SetSceneRecursive(parent->GetGameObject()->SceneHandle());
    } else if (!self->IsTemplate()) {
        if (Scene* scene = self->GetScene()) scene->AddRoot(self);
    }
    if (!self->IsTemplate()) self->ApplyActivityChange();
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= ChildCount()) return nullptr;
    return _children[index];
}

int Transform::GetSiblingIndex() const {
    if (_parent == nullptr) {
        const Scene* scene = GetGameObject()->GetScene();
        if (scene == nullptr) return 0;
        const auto& roots = scene->RootObjects();
        auto it = std::find(roots.begin(), roots.end(), GetGameObject());
        return it == roots.end() ? 0 : static_cast<int>(it - roots.begin());
    }
    auto it = std::find(_parent->_children.begin(), _parent->_children.end(), this);
    return static_cast<int>(it - _parent->_children.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (_parent == nullptr) return;
    auto& siblings = _parent->_children;
    RemoveChild(siblings, this);
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    if (_parent == nullptr || _parent->_children.back() == this) return;
    SetSiblingIndex(static_cast<int>(_parent->_children.size()));
}

Transform* Transform::Find(std::string_view name) const {
    for (Transform* child : _children)
        if (child->GetGameObject()->GetName() == name) return child;
    return nullptr;
}

bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = _parent; t != nullptr; t = t->_parent)
        if (t == ancestor) return true;
    return false;
}

}  // namespace engine
