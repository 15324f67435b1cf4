#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/log/Log.h"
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

void GameObject::DetachComponent(Component* component) {
    if (auto it = std::find(_components.begin(), _components.end(), component); it != _components.end()) _components.erase(it);
}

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

namespace {
// Ids gathered by nested destructions share one buffer, each call using the part above its
// caller's (and giving it back on return): tearing down thousands of objects allocates nothing
// per object. Main thread only, like all destruction.
class IdScratch {
public:
    IdScratch() : _buffer(Buffer()), _base(_buffer.size()) {}
    ~IdScratch() { _buffer.resize(_base); }
    IdScratch(const IdScratch&) = delete;
    IdScratch& operator=(const IdScratch&) = delete;
    void Push(ObjectId id) { _buffer.push_back(id); }
    std::size_t Size() const { return _buffer.size() - _base; }
    // Read by index: a nested destruction may move the buffer's storage.
    ObjectId operator[](std::size_t i) const { return _buffer[_base + i]; }
    bool Contains(ObjectId id, std::size_t end) const {
        for (std::size_t i = 0; i < end; ++i)
            if (_buffer[_base + i] == id) return true;
        return false;
    }

private:
    static std::vector<ObjectId>& Buffer() {
        static std::vector<ObjectId> buffer;
        return buffer;
    }
    std::vector<ObjectId>& _buffer;
    std::size_t _base;
};
}  // namespace

void GameObject::OnDestroyNow() {
    ObjectTable& table = CurrentObjects();
    Transform& transform = GetTransform();
    // Hooks run inside this loop may destroy a sibling at once, or attach new components and
    // children to this object: work by id, and go round again until nothing new is left. A
    // component that stays (one already being destroyed elsewhere) is tried once.
    // Children leave the list all at once, before their hooks run: each one searching the list
    // for itself made tearing down a wide hierarchy quadratic. Their hooks see this object's
    // Children() without them (and with any child added meanwhile, destroyed next round).
    IdScratch ids;  // components tried so far and each round's children
    for (;;) {
        const std::size_t roundStart = ids.Size();
        for (std::size_t c = 1; c < _components.size(); ++c) {  // [0] is the transform
            const ObjectId id = _components[c]->GetInstanceId();
            if (roundStart == 0 || !ids.Contains(id, roundStart)) ids.Push(id);
        }
        const std::size_t childStart = ids.Size();
        for (Transform* child : transform._children) ids.Push(child->GetGameObject()->GetInstanceId());
        transform._children.clear();
        if (ids.Size() == roundStart) break;
        for (std::size_t i = roundStart; i < ids.Size(); ++i) {
            Object* object = table.Resolve(ids[i]);
            if (object == nullptr) continue;
            table.DestroyNow(object);
            // A child that is still here was already being destroyed when a hook of its own
            // destroyed this object; it finishes after this object is gone and must not reach
            // back to it.
            if (i >= childStart && (object = table.Resolve(ids[i])) != nullptr) {
                Transform& orphan = static_cast<GameObject*>(object)->GetTransform();
                if (orphan._parent == &transform) orphan._parent = nullptr;
            }
        }
    }
    if (Transform* parent = transform.GetParent()) {
        auto& siblings = parent->_children;
        if (auto it = std::find(siblings.begin(), siblings.end(), &transform); it != siblings.end()) siblings.erase(it);
    } else if (!_isTemplate) {
        if (Scene* scene = GetScene()) scene->RemoveRoot(this);
    }
    transform._parent = nullptr;
    table.DestroyNow(&transform);
    _components.clear();
}

}  // namespace engine
