#pragma once
// The scene-component flavour: the active scene object named after the class (searched in
// every loaded scene and the kept-alive set), else a copy of the template at
// "Prefabs/" + class name, else a new object named after the class.
#include "engine/content/Instantiate.h"
#include "engine/content/ResourceStore.h"
#include "framework/singletons/SingletonMonoBehaviourBase.h"

template <class T>
class SingletonMonoBehaviour : public SingletonMonoBehaviourBase<T> {
    ENGINE_CLASS_NAMED(SingletonMonoBehaviour, SingletonMonoBehaviourBase<T>, "SingletonMonoBehaviour")

public:
    // Null only when read from inside its own creation or after the instance was destroyed.
    static T* Instance() { return SingletonMonoBehaviourBase<T>::Read(&Create); }

protected:
    static T* Create() {
        using Base = SingletonMonoBehaviourBase<T>;
        const std::string name = SingletonName<T>();
        engine::Runtime& runtime = engine::Runtime::Current();
        T* result = nullptr;
        if (engine::GameObject* found = runtime.Scenes().FindActiveObject(name)) result = found->GetComponent<T>();
        if (result == nullptr) {
            auto& resources = runtime.Service<engine::ResourceStore>();
            if (auto* prefab = resources.template Load<engine::GameObject>(std::string(Base::ResourcesPath) + name)) {
                if (engine::GameObject* copy = engine::Instantiate(*prefab)) result = copy->GetComponent<T>();
            }
        }
        if (result == nullptr) result = Base::NewObjectWithComponent();
        Base::FinishCreate(result);
        return result;
    }
};
