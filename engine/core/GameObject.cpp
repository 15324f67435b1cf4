#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

namespace engine {

ENGINE_REGISTER(GameObject);
ENGINE_REGISTER(Transform);

namespace {
bool IsTransform(const Component* component) { return component->GetClass().IsA(Transform::StaticClass()); }

GameObject* NewObject(std::string name, bool isTemplate, const ClassInfo& transformType) {
    const ClassInfo* type = &transformType;
    if (!type->IsA(Transform::StaticClass()) || type->IsAbstract()) {
        LogError("Can't give " + name + " a " + type->Name() + " as its transform; it gets a Transform");
        type = &Transform::StaticClass();
    }
    auto* object = CurrentObjects().Create<GameObject>();
    object->SetName(std::move(name));
    object->MarkTemplate(isTemplate);
    auto* transform = static_cast<Transform*>(CurrentObjects().Adopt(type->Create()));
    transform->SetName(object->GetName());
    object->AttachComponent(transform);
    return object;
}
}  // namespace

GameObject* GameObject::Create(std::string name, const ClassInfo& transformType) {
    Runtime& runtime = Runtime::Current();
    GameObject* object = NewObject(std::move(name), false, transformType);
    Scene* scene = runtime.Scenes().GetActiveScene();
    if (scene == nullptr) scene = runtime.Scenes().CreateScene("Untitled");
    object->_scene = scene->Handle();
    scene->AddRoot(object);
    object->_activeInHierarchy = true;
    return object;
}

GameObject* GameObject::CreateTemplate(std::string name, const ClassInfo& transformType) {
    return NewObject(std::move(name), true, transformType);
}

Scene* GameObject::GetScene() const { return Runtime::Current().Scenes().FindScene(_scene); }

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        LogError("Layer " + std::to_string(layer) + " of " + GetName() + " is outside 0-31; kept " + std::to_string(_layer));
        return;
    }
    _layer = layer;
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    if (_isTemplate) return;
    ApplyActivityChange();
}

void GameObject::ApplyActivityChange() {
    Runtime& runtime = Runtime::Current();
    std::vector<GameObject*> stack{this};
    while (!stack.empty()) {
        GameObject* object = stack.back();
        stack.pop_back();
        Transform* parent = object->GetTransform().GetParent();
        object->_activeInHierarchy = object->_activeSelf && (parent == nullptr || parent->GetGameObject()->_activeInHierarchy);
        if (!object->_activeInHierarchy)
            for (Component* component : object->_components) runtime.Routines().StopAllHostedBy(component);
        for (Transform* child : object->GetTransform().Children()) stack.push_back(child->GetGameObject());
    }
    runtime.GetWorld().RefreshHierarchy(*this);
}

Component* GameObject::AddComponent(const ClassInfo& type) {
    if (!type.IsA(Component::StaticClass()) || type.IsAbstract()) {
        LogError("Can't add component " + type.Name() + " to " + GetName() + ": not a concrete component class");
        return nullptr;
    }
    if (type.IsA(Transform::StaticClass())) {
        LogError("Can't add a second Transform to " + GetName());
        return nullptr;
    }
    std::unique_ptr<Object> created = type.Create();
    auto* component = static_cast<Component*>(CurrentObjects().Adopt(std::move(created)));
    component->SetName(GetName());
    AttachComponent(component);
    return component;
}

void GameObject::AttachComponent(Component* component) {
    component->_gameObject = this;
    _components.push_back(component);
    if (_isTemplate || IsTransform(component)) return;
    World& world = Runtime::Current().GetWorld();
    world.Register(component, component->ExecutionOrder());
    world.RefreshState(component);
}

void GameObject::DetachComponent(Component* component) { std::erase(_components, component); }

void GameObject::SetSceneRecursive(int scene) {
    _scene = scene;
    for (Transform* child : GetTransform().Children()) child->GetGameObject()->SetSceneRecursive(scene);
}

void GameObject::BringToLife(Scene* scene, Transform* parent) {
    World& world = Runtime::Current().GetWorld();
    const int handle = parent ? parent->GetGameObject()->_scene : (scene ? scene->Handle() : 0);
    std::vector<GameObject*> order;
    std::vector<GameObject*> stack{this};
    while (!stack.empty()) {
        GameObject* object = stack.back();
        stack.pop_back();
        order.push_back(object);
        object->_isTemplate = false;
        object->_scene = handle;
        const auto& children = object->GetTransform().Children();
        for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back((*it)->GetGameObject());
    }
    Transform& transform = GetTransform();
    transform._parent = nullptr;
    if (parent != nullptr) {
        transform._parent = parent;
        parent->_children.push_back(&transform);
    } else if (Scene* target = Runtime::Current().Scenes().FindScene(handle)) {
        target->AddRoot(this);
    }
    transform.MarkWorldDirty();
    for (GameObject* object : order) {
        object->_activeInHierarchy = false;
        for (Component* component : object->_components)
            if (!IsTransform(component)) world.Register(component, component->ExecutionOrder());
    }
    for (GameObject* object : order) {
        Transform* up = object->GetTransform().GetParent();
        object->_activeInHierarchy = object->_activeSelf && (up == nullptr || up->GetGameObject()->_activeInHierarchy);
    }
    world.RefreshHierarchy(*this);
}

Object* FirstComponentOf(Object* object, const ClassInfo* type, bool (*matches)(Object*)) {
    auto* gameObject = dynamic_cast<GameObject*>(object);
    if (gameObject == nullptr) return nullptr;
    for (Component* component : gameObject->Components()) {
        if (type != nullptr ? component->GetClass().IsA(*type) : matches(component)) return component;
    }
    return nullptr;
}

void GameObject::OnDestroyNow() {
    ObjectTable& table = CurrentObjects();
    // Hooks run inside this loop may destroy a sibling at once, or attach new components and
    // children to this object: work by id, and go round again until nothing new is left.
    std::vector<ObjectId> visited;
    for (;;) {
        std::vector<ObjectId> fresh;
        const auto consider = [&](const Object* object) {
            const ObjectId id = object->GetInstanceId();
            if (std::find(visited.begin(), visited.end(), id) != visited.end()) return;
            visited.push_back(id);
            fresh.push_back(id);
        };
        for (Component* component : _components)
            if (!IsTransform(component)) consider(component);
        for (Transform* child : GetTransform().Children()) consider(child->GetGameObject());
        if (fresh.empty()) break;
        for (ObjectId id : fresh)
            if (Object* object = table.Resolve(id)) table.DestroyNow(object);
    }
    Transform& transform = GetTransform();
    if (Transform* parent = transform.GetParent()) {
        std::erase(parent->_children, &transform);
    } else if (!_isTemplate) {
        if (Scene* scene = GetScene()) scene->RemoveRoot(this);
    }
    transform._parent = nullptr;
    table.DestroyNow(&transform);
    _components.clear();
}

}  // namespace engine
