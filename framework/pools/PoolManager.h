#pragma once
// Object pools, one per template name: the key is the name without "(Clone)", trimmed, so a
// template and every copy of it share a pool, and a return finds its pool by name. Two
// different templates with one clean name would share a pool too: the second to ask for it
// is reported with one error line naming both (see ObjectsPool). Each pool is a "<key>Pool" object under this
// kept-alive manager; pools live as long as the manager. Free instances go out oldest
// returned first and a pool grows without limit. A taken instance belongs to its taker until
// it is returned; one that the taker destroys is simply lost to its pool. Main thread only.
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/GameObject.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "framework/pools/ObjectsPool.h"
#include "framework/singletons/SingletonMonoBehaviourAutoCreate.h"

class PoolManager : public SingletonMonoBehaviourAutoCreate<PoolManager> {
    ENGINE_CLASS(PoolManager, SingletonMonoBehaviourAutoCreate<PoolManager>)

public:
    // At the world origin, no rotation, at the top of the scene.
    engine::GameObject* GetFromPool(const engine::GameObject* templateObject);
    engine::GameObject* GetFromPool(const engine::GameObject* templateObject, engine::Vector3 position);
    // At the world origin under parent.
    engine::GameObject* GetFromPool(const engine::GameObject* templateObject, engine::Transform* parent);
    // Activated, placed at the world pose, then parented keeping it (no parent: the top of the
    // scene). Null with an error line when there is no template.
    engine::GameObject* GetFromPool(const engine::GameObject* templateObject, engine::Vector3 position,
                                    engine::Quaternion rotation, engine::Transform* parent);
    // Into the pool of the instance's key (made from the instance when there is none yet).
    void ReturnToPool(engine::GameObject* instance);
    void InitializePoolForObject(const engine::GameObject* templateObject, int count, bool whenEmpty);

    // Null when there is no live pool under that key.
    ObjectsPool* FindPool(std::string_view key) const;
    // The pool the object belongs to by its name; null when there is none.
    ObjectsPool* PoolOf(const engine::GameObject& object) const;

private:
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };

    // The pool of the source's key, made (or given a new copy) from the source when needed.
    // A source that asks as a template is checked against the pool's template.
    ObjectsPool* PoolFor(const engine::GameObject& source, bool asTemplate);

    std::unordered_map<std::string, engine::Ref<ObjectsPool>, KeyHash, std::equal_to<>> _objectsPools;
};
