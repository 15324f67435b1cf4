/*
 * Keeps registered components in lists sorted by execution order and delivers their lifecycle
 * hooks. A component enters through Register, RefreshState wakes and enables it and queues its id,
 * RunStarts works off that queue, and the update passes then visit components marked started. The
 * bucket and index stored in a component must match its slot, which is what lets Unregister find
 * it without a search. While a pass runs, slots stay put: newcomers wait in a pending list,
 * leavers become null, and Compact closes the gaps later.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace engine {

// While a pass runs, _worldIndex is the place in _pendingInserts, not in a bucket; _worldPending
// tells Unregister which of the two it means.
void World::Register(Component* component, int executionOrder) {
    component->_creationOrder = NextCreationOrder();
    component->_worldOrder = executionOrder;
    if (_iterating > 0) {
        component->_worldPending = true;
        component->_worldIndex = static_cast<std::uint32_t>(_pendingInserts.size());
        _pendingInserts.push_back(component);
        return;
    }
    Insert(component);
}

// With lists for -10, 0 and 50, asking for 20 stops at 50, so the new list takes index 2. The list
// for 50 moves to index 3 and its components' _worldBucket must follow from 2 to 3, or Unregister
// would clear a slot in the wrong list.
std::uint32_t World::BucketFor(int order) {
    auto at = std::lower_bound(_buckets.begin(), _buckets.end(), order,
                               [](const Bucket& bucket, int wanted) { return bucket.order < wanted; });
    if (at != _buckets.end() && at->order == order) return static_cast<std::uint32_t>(at - _buckets.begin());
    // A new execution order (rare: a few per game) moves the later lists up one place.
    at = _buckets.insert(at, Bucket{order, {}});
    const auto index = static_cast<std::uint32_t>(at - _buckets.begin());
    for (std::size_t b = index + 1; b < _buckets.size(); ++b)
        for (Component* component : _buckets[b].components)
            if (component != nullptr) component->_worldBucket = static_cast<std::uint32_t>(b);
    return index;
}

void World::Insert(Component* component) {
    const std::uint32_t bucket = BucketFor(component->_worldOrder);
    auto& components = _buckets[bucket].components;
    component->_worldPending = false;
    component->_worldBucket = bucket;
    component->_worldIndex = static_cast<std::uint32_t>(components.size());
    components.push_back(component);
}

// The exchange makes a second call return early, as the index then reads NotInWorld. The slot is
// set to null and not erased, since erasing would shift the indexes stored in later components and
// the position of a running pass.
void World::Unregister(Component* component) {
    const std::uint32_t index = std::exchange(component->_worldIndex, Component::NotInWorld);
    if (index == Component::NotInWorld) return;  // never registered (transforms, templates)
    if (component->_worldPending) {
        _pendingInserts[index] = nullptr;
        component->_worldPending = false;
        return;
    }
    Bucket& bucket = _buckets[component->_worldBucket];
    bucket.components[index] = nullptr;
    bucket.holes = true;
    _holes = true;
}

std::size_t World::ComponentCount() const {
    std::size_t count = 0;
    for (const Bucket& bucket : _buckets) count += bucket.components.size();
    return count;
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
    // Set before the hook runs, so a nested call from inside OnEnable or OnDisable compares
    // against the new state and does not deliver the same hook again.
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
        // Pushed in reverse so the first sibling is popped first: parents come before children,
        // and siblings keep their order.
        for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(*it);
    }
    for (const Ref<Component>& component : components)
        if (Component* live = component.Get()) RefreshState(live);
}

void World::RunStarts() {
    if (_startQueue.empty()) return;
    std::vector<ObjectId> queue;
    // Swapped out so that components enabled by a Start below queue for the next call and do not
    // join this one.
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
    // Back to ids, resolved again below, because one Start may destroy a component later in the
    // list.
    for (const auto& entry : ordered) queue.push_back(entry.second);
    for (ObjectId id : queue) {
        auto* component = static_cast<Component*>(CurrentObjects().Resolve(id));
        if (component == nullptr || !component->IsAlive()) continue;
        // Cleared before the activity check: RefreshState queues only components without this
        // flag, so one skipped here as inactive can queue again.
        component->_startQueued = false;
        if (component->_started) continue;
        if (!component->IsActiveAndEnabled()) continue;  // queued again when enabled
        component->_started = true;
        component->Start();
    }
}

// Nested passes are counted, and pending components join only when the outermost one ends. Slots
// are read fresh at each step, so a component unregistered or disabled earlier in the pass is
// skipped.
template <class F>
void World::ForEachLive(bool startedOnly, F&& call) {
    ++_iterating;
    // Buckets are only added outside passes, and components only join after them.
    for (std::size_t b = 0; b < _buckets.size(); ++b) {
        const std::size_t count = _buckets[b].components.size();
        for (std::size_t i = 0; i < count; ++i) {
            Component* component = _buckets[b].components[i];
            if (component == nullptr || !component->_enabledState || (startedOnly && !component->_started)) continue;
            call(*component);
        }
    }
    if (--_iterating == 0 && !_pendingInserts.empty()) {
        std::vector<Component*> pending;
        pending.swap(_pendingInserts);
        for (Component* component : pending)
            if (component != nullptr) Insert(component);
    }
}

void World::RunFixedUpdate() {
    ForEachLive(true, [](Component& component) { component.FixedUpdate(); });
}

void World::RunUpdate() {
    ForEachLive(true, [](Component& component) { component.Update(); });
}

void World::RunLateUpdate() {
    ForEachLive(true, [](Component& component) { component.LateUpdate(); });
}

// Application notifications reach components whose first frame has not run yet: a data
// saver made and changed in the frame of a pause must still save.
void World::SendPause(bool paused) {
    ForEachLive(false, [paused](Component& component) { component.OnApplicationPause(paused); });
}

void World::SendFocus(bool focused) {
    ForEachLive(false, [focused](Component& component) { component.OnApplicationFocus(focused); });
}

void World::SendQuit() {
    ForEachLive(false, [](Component& component) { component.OnApplicationQuit(); });
}

// For slots A, null, B, B moves to index 1 and the list shrinks to 2. Writing in place works
// because kept never passes the slot being read. Nothing moves during a pass, which would
// otherwise skip components.
void World::Compact() {
    if (!_holes || _iterating > 0) return;
    for (Bucket& bucket : _buckets) {
        if (!bucket.holes) continue;
        std::uint32_t kept = 0;
        for (Component* component : bucket.components) {
            if (component == nullptr) continue;
            component->_worldIndex = kept;
            bucket.components[kept++] = component;
        }
        bucket.components.resize(kept);
        bucket.holes = false;
    }
    _holes = false;
}

}  // namespace engine
