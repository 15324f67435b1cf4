#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {

void Transform::SetParent(Transform* parent) {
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
    if (_parent != nullptr) {
        std::erase(_parent->_children, this);
    } else if (!self->IsTemplate()) {
        if (Scene* scene = self->GetScene()) scene->RemoveRoot(self);
    }
    _parent = parent;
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
    std::erase(siblings, this);
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    if (_parent != nullptr) SetSiblingIndex(static_cast<int>(_parent->_children.size()));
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
