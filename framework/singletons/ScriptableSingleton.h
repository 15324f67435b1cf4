#pragma once
// A settings asset used as a singleton: loaded once from the resource store at the path equal
// to its class name; when missing, "Can't find resource of " + name is logged and a
// default-valued asset made in memory serves from then on.
#include "engine/content/Asset.h"
#include "engine/content/ResourceStore.h"
#include "engine/core/Runtime.h"
#include "framework/singletons/SingletonName.h"

template <class T>
class ScriptableSingleton : public engine::Asset {
    ENGINE_CLASS_NAMED(ScriptableSingleton, engine::Asset, "ScriptableSingleton")

public:
    static std::string ScriptableName() { return SingletonName<T>(); }
    static T* Instance() {
        Holder& holder = engine::Runtime::Current().Service<Holder>();
        if (!holder.ran) {
            holder.ran = true;
            holder.value = LoadScriptableObject();
        }
        return holder.value.Get();
    }

private:
    struct Holder {
        engine::Ref<T> value;
        bool ran = false;
    };
    static T* LoadScriptableObject() {
        auto& resources = engine::Runtime::Current().Service<engine::ResourceStore>();
        if (T* asset = resources.template Load<T>(ScriptableName())) return asset;
        engine::LogError("Can't find resource of " + ScriptableName());
        T* created = engine::CurrentObjects().Create<T>();
        created->SetName(ScriptableName());
        return created;
    }
};
