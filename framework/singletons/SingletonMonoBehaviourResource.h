#pragma once
// The template-only flavour: a copy of the template at "Prefabs/" + class name. Its templates
// are mandatory content: a missing one is logged, start-up is stopped with a clear message,
// and the holder keeps the empty result (HasInstance() stays false; Instance() is null).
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
        engine::GameObject* copy = prefab ? engine::Instantiate(*prefab) : nullptr;
        T* result = copy ? copy->GetComponent<T>() : nullptr;
        if (result == nullptr) {
            engine::LogError("No file in \"Resources/Prefabs/\" for singleton named " + name);
            engine::Runtime::Current().StopWithContentError("the mandatory template Prefabs/" + name + " is missing");
            return nullptr;
        }
        Base::FinishCreate(result);
        return result;
    }
};
