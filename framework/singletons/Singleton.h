#pragma once
// Plain process-lifetime singletons. The first read of Instance() constructs T, runs
// Initialize(), sets HasInstance, publishes the instance, then runs PostInitialize().
// The holder lives in the runtime, so a fresh runtime (a test) starts with no instance.
// Reading Instance() from inside T's own construction or Initialize() is a usage error: it is
// logged and answers the instance under construction, never a second one.
#include <memory>
#include <string>
#include <typeinfo>

#include "engine/log/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Task.h"
#include "framework/singletons/Lifecycle.h"
#include "framework/singletons/SingletonName.h"

template <class T>
class Singleton : public IInitable, public GameLoading::IGameInitializeEntity {
public:
    static T& Instance() {
        Holder& holder = GetHolder();
        if (holder.instance) return *holder.instance;
        if (holder.creating != nullptr) {
            engine::LogError("Singleton " + SingletonName<T>() + " was read while it was being created; use PostInitialize for such work");
            return *holder.creating;
        }
        holder.instance = Create(holder);
        holder.instance->PostInitialize();
        return *holder.instance;
    }
    static bool HasInstance() {
        const Holder* holder = engine::Runtime::Current().FindService<Holder>();
        return holder != nullptr && holder->hasInstance;
    }

    bool IsCreated() const override { return false; }
    void CreateInitializeEntity() override { Instance().DummyCall(); }
    void Initialize() override {}
    virtual void PostInitialize() {}
    engine::Task<> LoadingAwait() override { return engine::CompletedTask(); }
    void DummyCall() {}

protected:
    Singleton() = default;

private:
    struct Holder {
        std::unique_ptr<T> instance;
        T* creating = nullptr;
        bool hasInstance = false;
    };
    static Holder& GetHolder() { return engine::Runtime::Current().Service<Holder>(); }
    static std::unique_ptr<T> Create(Holder& holder) {
        auto created = std::make_unique<T>();
        holder.creating = created.get();
        created->Initialize();
        holder.creating = nullptr;
        holder.hasInstance = true;
        return created;
    }
};
