/*
 * Maps each clean name to a pool component and makes pools on demand. The shorter GetFromPool
 * overloads end in the four-argument one; taking, returning and pre-warming all pass through
 * PoolFor, which finds or creates the pool, or gives it a new hidden copy, before the pool does
 * the work. FindPool and PoolOf only look and create nothing. An object is tied to its pool by its
 * name at the time of the call, so a rename that changes the key between take and return leads to
 * a different pool.
 */
#include "framework/pools/PoolManager.h"

#include "engine/log/Log.h"
#include "framework/helpers/MonoBehaviourUtils.h"

ENGINE_REGISTER(PoolManager);

namespace {

// Most names are already clean; looking them up as they are saves building a key per take.
bool IsCleanName(std::string_view name) {
    if (name.find("(Clone)") != std::string_view::npos) return false;
    // Must come before the last line: front() and back() are undefined on an empty view.
    if (name.empty()) return true;
    // Bytes from 0x80 may start or end a multi-byte white space: those take the full path.
    const auto plain = [](char c) { return static_cast<unsigned char>(c) > ' ' && static_cast<unsigned char>(c) < 0x80; };
    // Only the ends matter: "Big Coin" passes, while "Coin " ends in a space and takes the full
    // path.
    return plain(name.front()) && plain(name.back());
}

// The view points either into the caller's name or into _built, so a key must not outlive the name
// it was made from, and a copied key could view the string of the one it was copied from.
class PoolKey {
public:
    explicit PoolKey(std::string_view name) {
        if (IsCleanName(name)) {
            _view = name;
        } else {
            _built = MonoBehaviourUtils::OriginalName(name);
            _view = _built;
        }
    }
    std::string_view View() const { return _view; }

private:
    std::string _built;
    std::string_view _view;
};

}  // namespace

engine::GameObject* PoolManager::GetFromPool(const engine::GameObject* templateObject) {
    return GetFromPool(templateObject, engine::Vector3::Zero(), engine::Quaternion::Identity(), nullptr);
}

engine::GameObject* PoolManager::GetFromPool(const engine::GameObject* templateObject, engine::Vector3 position) {
    return GetFromPool(templateObject, position, engine::Quaternion::Identity(), nullptr);
}

engine::GameObject* PoolManager::GetFromPool(const engine::GameObject* templateObject, engine::Transform* parent) {
    return GetFromPool(templateObject, engine::Vector3::Zero(), engine::Quaternion::Identity(), parent);
}

engine::GameObject* PoolManager::GetFromPool(const engine::GameObject* templateObject, engine::Vector3 position,
                                             engine::Quaternion rotation, engine::Transform* parent) {
    if (templateObject == nullptr) {
        engine::LogError("PoolManager: can't take from a pool without a template object");
        return nullptr;
    }
    ObjectsPool* pool = PoolFor(*templateObject, true);
    engine::GameObject* instance = pool != nullptr ? pool->AvailableObject() : nullptr;
    if (instance == nullptr) return nullptr;
    const engine::Ref<engine::GameObject> handle(instance);
    // Enable hooks run here, while the instance is still under the pool object and before its pose
    // and parent are set, so they can't rely on its final place.
    instance->SetActive(true);
    // Its own enable hooks may have destroyed it.
    if (!handle) return nullptr;
    engine::Transform& transform = instance->GetTransform();
    transform.SetPosition(position);
    transform.SetRotation(rotation);
    transform.SetParent(parent, true);
    return instance;
}

void PoolManager::ReturnToPool(engine::GameObject* instance) {
    if (instance == nullptr) {
        engine::LogError("PoolManager: can't return a missing object to a pool");
        return;
    }
    // A template has the same key as its instances, so without this check the lookup below would
    // queue the template itself.
    if (instance->IsTemplate()) {
        engine::LogError("PoolManager: " + instance->GetName() + " is a template, not an instance; not returned");
        return;
    }
    // Passing false keeps a returned instance from being adopted as the pool's template or
    // reported as a second one.
    if (ObjectsPool* pool = PoolFor(*instance, false)) pool->ReturnObject(instance);
}

void PoolManager::InitializePoolForObject(const engine::GameObject* templateObject, int count, bool whenEmpty) {
    if (templateObject == nullptr) {
        engine::LogError("PoolManager: can't pre-warm a pool without a template object");
        return;
    }
    if (ObjectsPool* pool = PoolFor(*templateObject, true)) pool->Initialize(count, whenEmpty);
}

ObjectsPool* PoolManager::FindPool(std::string_view key) const {
    const auto it = _objectsPools.find(key);
    return it == _objectsPools.end() ? nullptr : it->second.Get();
}

ObjectsPool* PoolManager::PoolOf(const engine::GameObject& object) const {
    const PoolKey key(object.GetName());
    return FindPool(key.View());
}

ObjectsPool* PoolManager::PoolFor(const engine::GameObject& source, bool asTemplate) {
    const PoolKey key(source.GetName());
    auto it = _objectsPools.find(key.View());
    ObjectsPool* pool = it == _objectsPools.end() ? nullptr : it->second.Get();
    if (pool != nullptr && !ObjectsPool::IsUsable(*pool->GetGameObject())) pool = nullptr;
    if (pool == nullptr) {
        // A pool whose object was destroyed is made again; its free instances went with it.
        const std::string name(key.View());
        engine::GameObject* poolObject = engine::GameObject::Create(name + "Pool");
        poolObject->GetTransform().SetParent(&GetTransform(), false);
        pool = poolObject->AddComponent<ObjectsPool>();
        pool->Initialize(source);
        if (it == _objectsPools.end()) {
            _objectsPools.emplace(name, pool);
        } else {
            // The key is already in the map, where emplace would leave the old reference in place,
            // so the new pool is assigned over it.
            it->second = pool;
        }
    } else if (pool->TargetObject() == nullptr) {
        // The pool is kept and only its hidden copy is made again, from whichever object asked; on
        // a return that is the instance coming back.
        pool->Initialize(source);
    }
    if (asTemplate) pool->AcceptTemplate(source);
    return pool;
}
