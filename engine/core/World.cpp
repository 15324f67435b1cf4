#include "engine/core/World.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace engine {

void World::Register(Component* component, int executionOrder) {
    component->_creationOrder = NextCreationOrder();
    if (_iterating > 0) {
        // Inserting ahead of the running index would call someone twice; merge afterwards.
        _pendingInserts.push_back(Slot{component, executionOrder});
        return;
    }
    Insert(Slot{component, executionOrder});
}

void World::Insert(Slot slot) {
    const int executionOrder = slot.order;
    Component* component = slot.component;
    if (executionOrder == 0 && (_components.empty() || _components.back().order <= 0)) {
        _components.push_back(Slot{component, 0});
        return;
    }
    auto at = std::upper_bound(_components.begin(), _components.end(), executionOrder,
                               [](int order, const Slot& slot) { return order < slot.order; });
    _components.insert(at, Slot{component, executionOrder});
}

void World::Unregister(Component* component) {
    for (Slot& slot : _pendingInserts) {
        if (slot.component == component) slot.component = nullptr;
    }
    for (Slot& slot : _components) {
        if (slot.component == component) {
            slot.component = nullptr;
            _holes = true;
            return;
        }
    }
}

void World::RefreshState(Component* component) {
    GameObject* object = component->GetGameObject();
    if (object == nullptr || object->IsTemplate() || !component->IsAlive()) return;
    const ObjectId id = component->GetInstanceId();
    const bool active = object->ActiveInHierarchy();
    if (active && !component->_awoken) {
        component->_awoken = true;
        component->Awake();
        // Awake may have destroyed or deactivated the component.
        if (CurrentObjects().Resolve(id) != component || !component->IsAlive()) return;
    }
    const bool wanted = component->_awoken && object->ActiveInHierarchy() && component->GetEnabled();
    if (wanted == component->_enabledState) return;
    component->_enabledState = wanted;
    if (wanted) {
        if (!component->_started && !component->_startQueued) {
            component->_startQueued = true;
            _startQueue.push_back(id);
        }
        component->OnEnable();
    } else {
        component->OnDisable();
    }
}

void World::RefreshHierarchy(GameObject& root) {
    // Collect first: hooks may change the hierarchy while we walk it.
    std::vector<Ref<Component>> components;
    std::vector<Transform*> stack{&root.GetTransform()};
    while (!stack.empty()) {
        Transform* transform = stack.back();
        stack.pop_back();
        for (Component* component : transform->GetGameObject()->Components()) components.emplace_back(component);
        const auto& children = transform->Children();
        for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(*it);
    }
    for (const Ref<Component>& component : components)
        if (Component* live = component.Get()) RefreshState(live);
}

void World::RunStarts() {
    if (_startQueue.empty()) return;
    std::vector<ObjectId> queue;
    queue.swap(_startQueue);
    // Queued in the order components became enabled; run in the same order as every other
    // phase (execution order, then creation order).
    std::vector<std::pair<Component*, ObjectId>> ordered;
    for (ObjectId id : queue)
        if (auto* component = static_cast<Component*>(CurrentObjects().Resolve(id))) ordered.emplace_back(component, id);
    std::stable_sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) {
        const int orderA = a.first->ExecutionOrder();
        const int orderB = b.first->ExecutionOrder();
        return orderA != orderB ? orderA < orderB : a.first->CreationOrder() < b.first->CreationOrder();
    });
    queue.clear();
    for (const auto& entry : ordered) queue.push_back(entry.second);
    for (ObjectId id : queue) {
        auto* component = static_cast<Component*>(CurrentObjects().Resolve(id));
        if (component == nullptr || !component->IsAlive()) continue;
        component->_startQueued = false;
        if (component->_started) continue;
        if (!component->IsActiveAndEnabled()) continue;  // queued again when enabled
        component->_started = true;
        component->Start();
    }
}

template <class F>
void World::ForEachLive(F&& call) {
    ++_iterating;
    const std::size_t count = _components.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* component = _components[i].component;
        if (component == nullptr || !component->_started || !component->_enabledState) continue;
        call(*component);
    }
    if (--_iterating == 0 && !_pendingInserts.empty()) {
        std::vector<Slot> pending;
        pending.swap(_pendingInserts);
        for (const Slot& slot : pending)
            if (slot.component != nullptr) Insert(slot);
    }
}

void World::RunFixedUpdate() {
    ForEachLive([](Component& component) { component.FixedUpdate(); });
}

void World::RunUpdate() {
    ForEachLive([](Component& component) { component.Update(); });
}

void World::RunLateUpdate() {
    ForEachLive([](Component& component) { component.LateUpdate(); });
}

void World::SendPause(bool paused) {
    ForEachLive([paused](Component& component) { component.OnApplicationPause(paused); });
}

void World::SendFocus(bool focused) {
    ForEachLive([focused](Component& component) { component.OnApplicationFocus(focused); });
}

void World::SendQuit() {
    ForEachLive([](Component& component) { component.OnApplicationQuit(); });
}

void World::Compact() {
    if (!_holes) return;
    std::erase_if(_components, [](const Slot& slot) { return slot.component == nullptr; });
    _holes = false;
}

}  // namespace engine
