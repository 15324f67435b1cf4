#pragma once
// The hierarchy of game objects. Every GameObject has exactly one Transform, its first
// component. A root transform has no parent (templates too; tell them apart with
// GameObject::IsTemplate). Children keep sibling order, which later decides draw order.
#include <string_view>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class Transform : public Component {
    ENGINE_CLASS(Transform, Component)

public:
    Transform* GetParent() const { return _parent; }
    // Re-parents within the parent's scene; null moves the object to its scene's root.
    void SetParent(Transform* parent);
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
};

}  // namespace engine
