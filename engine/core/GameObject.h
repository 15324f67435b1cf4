#pragma once
// A named node of a scene (or of a template asset) that carries components.
// Objects are created in the active scene unless given a parent; templates are inert copies
// that only Instantiate reads. Destroy is deferred to the frame's flush point.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;

class GameObject final : public Object {
    ENGINE_CLASS(GameObject, Object)

public:
    // A new active object at the root of the active scene.
    // `transformType` is Transform or a subclass of it (an interface rectangle transform).
    static GameObject* Create(std::string name, const ClassInfo& transformType = Transform::StaticClass());
    // An inert object for a template asset: it belongs to no scene and runs no hooks.
    static GameObject* CreateTemplate(std::string name, const ClassInfo& transformType = Transform::StaticClass());

    Transform& GetTransform() const { return *static_cast<Transform*>(_components.front()); }
    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);
    int GetLayer() const { return _layer; }
    void SetLayer(int layer);
    bool IsTemplate() const { return _isTemplate; }
    Scene* GetScene() const;
    int SceneHandle() const { return _scene; }

    Component* AddComponent(const ClassInfo& type);
    template <class T>
    T* AddComponent() {
        return static_cast<T*>(AddComponent(T::StaticClass()));
    }
    const std::vector<Component*>& Components() const { return _components; }

    // First component that is a T (class or interface), or null.
    template <class T>
    T* GetComponent() const {
        for (Component* component : _components)
            if (T* typed = Match<T>(component)) return typed;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> result;
        for (Component* component : _components)
            if (T* typed = Match<T>(component)) result.push_back(typed);
        return result;
    }
    // Depth-first, parent before children, children in sibling order.
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> result;
        CollectInChildren<T>(*this, includeInactive, result);
        return result;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        auto all = GetComponentsInChildren<T>(includeInactive);
        return all.empty() ? nullptr : all.front();
    }

    // Internal: used by the world and the content loader.
    void AttachComponent(Component* component);
    void DetachComponent(Component* component);
    void SetSceneRecursive(int scene);
    // Recomputes active-in-hierarchy below this object, stops routines of objects that went
    // inactive and delivers the enable/disable hooks.
    void ApplyActivityChange();
    // Turns an inert hierarchy (built by the content loader or a clone) into live scene
    // objects under `parent`, or at the root of `scene`; runs their Awake/OnEnable.
    void BringToLife(Scene* scene, Transform* parent);
    void MarkTemplate(bool isTemplate) { _isTemplate = isTemplate; }

protected:
    void OnDestroyNow() override;

private:
    friend class Scene;
    static constexpr std::size_t NoRootSlot = static_cast<std::size_t>(-1);

    template <class T>
    static T* Match(Component* component) {
        if (component == nullptr || !component->IsAlive()) return nullptr;
        if constexpr (HasStaticClass<T> && std::is_base_of_v<Object, T>) {
            return component->GetClass().IsA(T::StaticClass()) ? static_cast<T*>(component) : nullptr;
        } else {
            return dynamic_cast<T*>(component);
        }
    }
    template <class T>
    static void CollectInChildren(const GameObject& object, bool includeInactive, std::vector<T*>& out) {
        if (!includeInactive && !object.ActiveInHierarchy() && !object.IsTemplate()) return;
        if (!includeInactive && object.IsTemplate() && !object.ActiveSelf()) return;
        for (Component* component : object._components)
            if (T* typed = Match<T>(component)) out.push_back(typed);
        for (Transform* child : object.GetTransform().Children())
            CollectInChildren<T>(*child->GetGameObject(), includeInactive, out);
    }

    std::vector<Component*> _components;
    int _layer = 0;
    int _scene = 0;  // 0 = none (templates)
    std::size_t _rootSlot = NoRootSlot;  // place among its scene's roots, kept by Scene
    bool _activeSelf = true;
    bool _activeInHierarchy = false;
    bool _isTemplate = false;
};

template <class T>
T* Component::GetComponent() const {
    return _gameObject ? _gameObject->GetComponent<T>() : nullptr;
}

}  // namespace engine
