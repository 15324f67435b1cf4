/*
 * Keeps switched-off instances of one template for reuse, handing out the longest waiting first
 * and making a new one when none is left. Initialize with a template has to come first, because it
 * makes the hidden copy that CreateObject clones. Taking an instance removes it from
 * _availableObjects and records a new lease in _states; ReturnObject marks it free and queues it
 * again. SetActive can run hooks that destroy the object, so references are checked again after
 * it.
 */
#include "framework/pools/ObjectsPool.h"

#include <algorithm>
#include <string>

#include "engine/content/AssetDatabase.h"
#include "engine/content/Instantiate.h"
#include "engine/log/Log.h"
#include "engine/core/Runtime.h"
#include "framework/helpers/MonoBehaviourUtils.h"

ENGINE_REGISTER(ObjectsPool);

namespace {

// Packs both halves of the id into one number: index 2 and generation 5 give 2 * 4294967296 + 5 =
// 8589934597. Including the generation keeps a later object with the same index apart. The index
// is widened before the shift, as shifting a 32-bit value by 32 is undefined.
std::uint64_t KeyOf(engine::ObjectId id) { return (std::uint64_t(id.index) << 32) | id.generation; }

// The exact reverse of KeyOf; the two must change together.
engine::ObjectId IdOf(std::uint64_t key) {
    return engine::ObjectId{static_cast<std::uint32_t>(key >> 32), static_cast<std::uint32_t>(key & 0xffffffffu)};
}

// Null when there is no asset database or the object has no entry in it, as with an object built
// at run time.
const engine::ContentEntry* AssetEntry(const engine::GameObject& object) {
    engine::AssetDatabase* database = engine::Runtime::Current().FindService<engine::AssetDatabase>();
    return database != nullptr ? database->EntryOf(&object) : nullptr;
}

// For error lines: the file of a template asset, else the object's place and id, since two
// templates that meet here have the same name.
std::string Describe(const engine::GameObject& object) {
    if (const engine::ContentEntry* entry = AssetEntry(object)) return entry->projectPath;
    std::string path;
    for (const engine::Transform* t = &object.GetTransform(); t != nullptr; t = t->GetParent())
        path = path.empty() ? t->GetName() : t->GetName() + "/" + path;
    return std::string(object.IsTemplate() ? "template '" : "scene object '") + path + "' #" +
           std::to_string(object.GetInstanceId().index);
}

}  // namespace

// Checks the ancestors too, because an object goes down with its parent even when it is not marked
// for destruction itself.
bool ObjectsPool::IsUsable(const engine::GameObject& instance) {
    for (const engine::Transform* t = &instance.GetTransform(); t != nullptr; t = t->GetParent()) {
        const engine::GameObject* object = t->GetGameObject();
        if (!object->IsAlive() || object->IsBeingDestroyed() || object->IsDestroyQueued()) return false;
    }
    return true;
}

// Returns the instance still switched off, so the caller can place it before its enable hooks run.
// GetAvailableObject is the form that also switches it on.
engine::GameObject* ObjectsPool::AvailableObject() {
    while (!_availableObjects.empty()) {
        const engine::Ref<engine::GameObject> next = _availableObjects.front();
        _availableObjects.pop_front();
        engine::GameObject* instance = next.Get();
        if (instance == nullptr || !IsUsable(*instance)) {
            // The reference keeps its id after the object is gone, which is what lets the stale
            // state be found and removed.
            _states.erase(KeyOf(next.Id()));
            continue;
        }
        MarkTaken(*instance);
        return instance;
    }
    // Made under the pool but not queued; CreateObject marks it as taken.
    return CreateObject(&GetTransform(), false);
}

engine::GameObject* ObjectsPool::GetAvailableObject(engine::Transform* root) {
    engine::GameObject* instance = AvailableObject();
    if (instance == nullptr) return nullptr;
    const engine::Ref<engine::GameObject> handle(instance);
    instance->SetActive(true);
    // Its own enable hooks may have destroyed it.
    if (!handle) return nullptr;
    instance->GetTransform().SetParent(root, true);
    return instance;
}

int ObjectsPool::AvailableObjectsCount() {
    // Dead entries are dropped first, so the count covers only instances that can be handed out.
    PruneUnusable();
    return static_cast<int>(_availableObjects.size());
}

// True for the hidden copy and for every instance with a state, free or taken.
bool ObjectsPool::Holds(const engine::GameObject& object) const {
    return &object == _targetObject.Get() || _states.contains(KeyOf(object.GetInstanceId()));
}

// Detects two different templates sharing one pool. The first one seen is remembered and later
// ones are compared with it; a mismatch is only logged. The pool's own objects are let through,
// since an instance may be passed in place of its template.
void ObjectsPool::AcceptTemplate(const engine::GameObject& templateObject) {
    if (Holds(templateObject)) return;
    const engine::GameObject* known = _template.Get();
    if (known == nullptr) {
        _template = &templateObject;
        return;
    }
    if (known == &templateObject) return;
    // The same file loaded again after an unload is the same template.
    const engine::ContentEntry* knownEntry = AssetEntry(*known);
    const engine::ContentEntry* askingEntry = AssetEntry(templateObject);
    if (knownEntry != nullptr && askingEntry != nullptr && knownEntry->guid == askingEntry->guid) return;
    const engine::ObjectId id = templateObject.GetInstanceId();
    // Each mismatched template is reported once, not at every request.
    if (std::find(_reportedTemplates.begin(), _reportedTemplates.end(), id) != _reportedTemplates.end()) return;
    _reportedTemplates.push_back(id);
    engine::LogError("PoolManager: " + Describe(templateObject) + " and " + Describe(*known) + " are different templates with the clean name '" +
                     _key + "'; they share one pool, and both get copies of " + Describe(*known));
}

void ObjectsPool::Initialize(const engine::GameObject& templateObject) {
    if (!templateObject.IsAlive()) {
        engine::LogError("ObjectsPool " + GetName() + ": the template is destroyed; the pool keeps its old copy");
        return;
    }
    if (engine::GameObject* old = _targetObject.Get()) engine::Object::Destroy(old);
    _key = MonoBehaviourUtils::OriginalName(templateObject);
    // The copy is made under an inactive holder, so none of the template's created or enabled
    // hooks run for it (a component that publishes its last instance would publish the copy).
    engine::GameObject* holder = engine::GameObject::Create(_key + " (hidden)");
    holder->SetActive(false);
    holder->GetTransform().SetParent(&GetTransform(), false);
    engine::GameObject* copy = engine::Instantiate(templateObject, &holder->GetTransform());
    if (copy != nullptr) {
        // Switched off while still under the inactive holder; otherwise moving it to the pool
        // could activate it and run the hooks.
        copy->SetActive(false);
        copy->GetTransform().SetParent(&GetTransform(), false);
    }
    // The copy has to be out of the holder by now, or it would be destroyed along with it.
    engine::Object::DestroyImmediate(holder);
    _targetObject = copy;
}

// The count is a number to add, not a total to reach. With 3 free instances and a count of 5, the
// pool ends with 8, or stays at 3 when whenEmpty is set.
void ObjectsPool::Initialize(int count, bool whenEmpty) {
    if (count < 0) {
        engine::LogError("ObjectsPool " + GetName() + ": can't pre-warm " + std::to_string(count) + " instances");
        return;
    }
    PruneUnusable();
    if (whenEmpty && !_availableObjects.empty()) return;
    for (int i = 0; i < count; ++i)
        if (CreateObject(&GetTransform(), true) == nullptr) return;
}

void ObjectsPool::ReturnObject(engine::GameObject* instance) {
    if (instance == nullptr) {
        engine::LogError("ObjectsPool " + GetName() + ": can't return a missing object");
        return;
    }
    // The hidden copy must not enter the queue: a taker would then change or destroy the object
    // that all new instances are cloned from.
    if (instance->IsTemplate() || instance == _targetObject.Get()) {
        engine::LogError("ObjectsPool " + GetName() + ": " + instance->GetName() + " is a template, not an instance; not returned");
        return;
    }
    if (!IsUsable(*instance)) {
        engine::LogWarning("ObjectsPool " + GetName() + ": " + instance->GetName() + " is being destroyed; not returned");
        return;
    }
    InstanceState& state = _states[KeyOf(instance->GetInstanceId())];
    if (state.free) {
        engine::LogError("ObjectsPool " + GetName() + ": " + instance->GetName() +
                         " is already in the pool; a second return is ignored so it is not handed out twice");
        return;
    }
    // Marked free before its disable hooks run, so a return from inside them is refused.
    state = InstanceState{true, 0};
    const engine::Ref<engine::GameObject> handle(instance);
    _availableObjects.push_back(handle);
    instance->SetActive(false);
    // The disable hooks may have destroyed the instance. Its queue entry can stay, as
    // AvailableObject and PruneUnusable discard dead ones.
    if (!handle) return;
    engine::Transform& transform = instance->GetTransform();
    transform.SetParent(&GetTransform(), true);
    // Use and reparenting may have changed the local scale, so the next taker gets the copy's
    // scale again.
    if (engine::GameObject* copy = _targetObject.Get()) transform.SetLocalScale(copy->GetTransform().GetLocalScale());
    ForgetDeadStates();
}

engine::GameObject* ObjectsPool::CreateObject(engine::Transform* root, bool shouldAddInAvailable) {
    engine::GameObject* copy = _targetObject.Get();
    if (copy == nullptr) {
        engine::LogError("ObjectsPool " + GetName() + ": no copy of a template to make an instance from");
        return nullptr;
    }
    // The copy is inactive, so the instance is too: its hooks wait until it is taken.
    engine::GameObject* instance = engine::Instantiate(*copy, root);
    if (instance == nullptr) return nullptr;
    // All instances carry the pool's key as their name, whatever name cloning gave them.
    instance->SetName(_key);
    instance->GetTransform().SetLocalScale(copy->GetTransform().GetLocalScale());
    if (shouldAddInAvailable) {
        _states[KeyOf(instance->GetInstanceId())] = InstanceState{true, 0};
        _availableObjects.emplace_back(instance);
        ForgetDeadStates();
    } else {
        MarkTaken(*instance);
    }
    return instance;
}

// Answers 0 for an instance that is free or unknown. A holder that stored lease 7 can tell that
// the object has since passed to someone else, because the next take gives it a higher number.
std::uint64_t ObjectsPool::LeaseOf(const engine::GameObject& instance) const {
    const auto it = _states.find(KeyOf(instance.GetInstanceId()));
    return it == _states.end() || it->second.free ? 0 : it->second.lease;
}

bool ObjectsPool::IsFree(const engine::GameObject& instance) const {
    const auto it = _states.find(KeyOf(instance.GetInstanceId()));
    return it != _states.end() && it->second.free;
}

void ObjectsPool::MarkTaken(const engine::GameObject& instance) {
    // Each take gets a fresh number, even when the same object is taken again.
    _states[KeyOf(instance.GetInstanceId())] = InstanceState{false, ++_lastLease};
    ForgetDeadStates();
}

// Removes the queue entry and its state together, so no state is left marked free for an instance
// that is no longer queued.
void ObjectsPool::PruneUnusable() {
    std::erase_if(_availableObjects, [this](const engine::Ref<engine::GameObject>& entry) {
        const engine::GameObject* instance = entry.Get();
        if (instance != nullptr && IsUsable(*instance)) return false;
        _states.erase(KeyOf(entry.Id()));
        return true;
    });
}

void ObjectsPool::ForgetDeadStates() {
    // Instances that takers destroyed leave their entry behind; sweeping only when the table
    // has doubled keeps the cost per take constant.
    if (_states.size() < _forgetAt) return;
    engine::ObjectTable& objects = engine::CurrentObjects();
    std::erase_if(_states, [&objects](const auto& entry) {
        const engine::Object* object = objects.Resolve(IdOf(entry.first));
        return object == nullptr || !object->IsAlive();
    });
    // With 100 entries left the next sweep waits for 200; with 10 left it waits for the minimum of
    // 64.
    _forgetAt = std::max<std::size_t>(64, _states.size() * 2);
}
