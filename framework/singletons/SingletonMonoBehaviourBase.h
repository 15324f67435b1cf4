#pragma once
// Component singletons. The instance is a scene component reached through T::Instance(),
// produced once by a run-once holder whose factory is the flavour's Create() until a start-up
// step adopts a component from a template (CreateInitializeEntity), which replaces the holder.
// The holder keeps its result, also an empty one; reading Instance() from inside the factory
// is a usage error (logged, answers none, never builds a second instance). Instances are kept
// alive across scene changes. The engine's first-frame hook is Start().
#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/core/Runtime.h"
#include "framework/singletons/Lifecycle.h"
#include "framework/singletons/SingletonName.h"

template <class T>
class SingletonMonoBehaviourBase : public engine::Behaviour, public IInitable, public GameLoading::IGameInitializeEntity {
    ENGINE_CLASS_NAMED(SingletonMonoBehaviourBase, engine::Behaviour, "SingletonMonoBehaviourBase")

public:
    static constexpr const char* ResourcesPath = "Prefabs/";

    void Initialize() override {}
    engine::Task<> LoadingAwait() override { return engine::CompletedTask(); }
    void DummyCall() {}

    // Whether the holder has produced a live instance. An empty result never counts as created.
    static bool HasInstance() {
        const Holder* holder = engine::Runtime::Current().FindService<Holder>();
        return holder != nullptr && holder->ran && holder->value.Get() != nullptr;
    }
    bool IsCreated() const override { return HasInstance(); }

    // Adopts this component as the instance when it is a T; otherwise does nothing.
    void CreateInitializeEntity() override {
        T* self = dynamic_cast<T*>(this);
        if (self == nullptr) return;
        Holder& holder = GetHolder();
        const engine::Ref<T> adopted(self);
        holder.factory = [adopted]() -> T* { return CreateExisted(adopted.Get()); };
        holder.ran = false;
        holder.value = nullptr;
        if (T* instance = Read(nullptr)) instance->DummyCall();
    }

protected:
    using Factory = std::function<T*()>;

    // The flavour's Instance(): installs its default factory on first use.
    static T* Read(T* (*defaultFactory)()) {
        Holder& holder = GetHolder();
        if (!holder.factory && defaultFactory != nullptr) holder.factory = defaultFactory;
        if (holder.ran) return holder.value.Get();
        if (holder.running) {
            engine::LogError("Singleton " + SingletonName<T>() + " was read from inside its own creation");
            return nullptr;
        }
        if (!holder.factory) return nullptr;
        holder.running = true;
        T* result = holder.factory();
        holder.running = false;
        holder.ran = true;
        holder.value = result;
        return result;
    }

    static void FinishCreate(T* result) {
        if (result == nullptr) return;
        if (!engine::Runtime::Current().App().isPlaying) return;
        engine::Transform* root = &result->GetTransform();
        while (root->GetParent() != nullptr) root = root->GetParent();
        engine::Runtime::Current().Scenes().MoveToDontDestroyOnLoad(root->GetGameObject());
        result->Initialize();
    }

    static T* CreateExisted(T* existed) {
        FinishCreate(existed);
        return existed;
    }

    static T* NewObjectWithComponent() {
        engine::GameObject* object = engine::GameObject::Create(SingletonName<T>());
        return object->AddComponent<T>();
    }

private:
    struct Holder {
        Factory factory;
        engine::Ref<T> value;
        bool ran = false;
        bool running = false;
    };
    static Holder& GetHolder() { return engine::Runtime::Current().Service<Holder>(); }
};
