#pragma once
// The template-only flavour: a copy of the template at "Prefabs/" + class name. A missing
// template is logged and the holder keeps the empty result; HasInstance() then stays false,
// so callers (the start-up step) can stop with a clear message instead of using nothing.
#include "engine/content/Instantiate.h"
#include "engine/content/ResourceStore.h"
#include "framework/singletons/SingletonMonoBehaviourBase.h"

template <class T>
class SingletonMonoBehaviourResource : public SingletonMonoBehaviourBase<T> {
    ENGINE_CLASS_NAMED(SingletonMonoBehaviourResource, SingletonMonoBehaviourBase<T>, "SingletonMonoBehaviourResource")

public:
    // Null when the template is missing.
    static T* Instance() { return SingletonMonoBehaviourBase<T>::Read(&Create); }

protected:
    static T* Create() {
        using Base = SingletonMonoBehaviourBase<T>;
        const std::string name = SingletonName<T>();
        auto& resources = engine::Runtime::Current().Service<engine::ResourceStore>();
        auto* prefab = resources.template Load<engine::GameObject>(std::string(Base::ResourcesPath) + name);
        if (prefab == nullptr) {
            engine::LogError("No file in \"Resources/Prefabs/\" for singleton named " + name);
            return nullptr;
        }
        engine::GameObject* copy = engine::Instantiate(*prefab);
        T* result = copy ? copy->GetComponent<T>() : nullptr;
        if (result == nullptr) {
            engine::LogError("No file in \"Resources/Prefabs/\" for singleton named " + name);
            return nullptr;
        }
        Base::FinishCreate(result);
        return result;
    }
};
