#pragma once
// A serialized link to a loadable asset that holds no reference to the asset itself. Loading is
// synchronous, with a callback, or awaitable; OnLoaded follows every load that ran (even one
// that found nothing), never a call on a link that is already loaded. Dispose unloads and
// forgets the asset; the serialized reference stays.
// Copies carry the serialized reference only: the loaded asset and the OnLoaded subscribers
// belong to the link object. A link destroyed while a load is pending drops the result: no
// OnLoaded, no callback, and its awaitable never completes (its awaiter belongs to the dead
// owner). Main thread only.
#include <functional>
#include <memory>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"

namespace Quenlow::ResourcesFramework {

class AssetLinkBase {
public:
    AssetLinkBase() = default;
    AssetLinkBase(const AssetLinkBase&) : AssetLinkBase() {}
    AssetLinkBase& operator=(const AssetLinkBase&) { return *this; }
    virtual ~AssetLinkBase() = default;

    engine::Event<> OnLoaded;

    virtual void Dispose();
    // True while the loaded asset is a live object.
    virtual bool IsLoaded() const;
    virtual bool IsEmpty() const = 0;
    // An editor hook; does nothing at run time.
    virtual void SetAsset(engine::Object* asset);

    // Loads synchronously when not loaded; null when the load found nothing.
    engine::Object* LoadedAsset();
    void Load();
    // When already loaded the callback runs inside this call and OnLoaded is not raised.
    void LoadAsync(std::function<void()> callback);
    // Complete at once when already loaded (no OnLoaded); else completes after the load and
    // OnLoaded, on the main thread.
    engine::Task<> LoadAsyncTask();
    // The template's first component that is a T (class or interface); null for any other
    // asset, for a template without one, and when nothing was found.
    template <class T>
    T* GetLoadedAssetAs() {
        auto* root = dynamic_cast<engine::GameObject*>(LoadedAsset());
        return root ? root->GetComponent<T>() : nullptr;
    }
    void Unload();

protected:
    virtual void LoadAsset() = 0;
    // Implementations call the completion exactly once, unless the link died meanwhile.
    virtual void LoadAssetAsync(std::function<void()> callback) = 0;
    virtual void LoadAssetAsyncTask(engine::TaskCompletionSource<> task) = 0;
    virtual void UnloadGameObjectRuntime() = 0;
    virtual void UnloadGameObjectEditor() = 0;
    virtual void UnloadDefault() = 0;

    // Expires when this link object is destroyed; completions that may outlive it check it.
    std::weak_ptr<const char> Lifetime() const { return _lifetime; }
    // Forgets the asset without unloading it (the link now points elsewhere).
    void ForgetLoadedAsset() { _loadedAsset.Reset(); }

    engine::Ref<engine::Object> _loadedAsset;

private:
    std::shared_ptr<const char> _lifetime = std::make_shared<const char>('\0');
};

}  // namespace Quenlow::ResourcesFramework
