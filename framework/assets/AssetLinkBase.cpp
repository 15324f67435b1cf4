#include "framework/assets/AssetLinkBase.h"

#include "engine/core/Runtime.h"

namespace Quenlow::ResourcesFramework {

namespace {
// Holds a coroutine for good: its frame is reclaimed when the runtime goes.
engine::Task<> Never() { return engine::TaskCompletionSource<>().GetTask(); }
}  // namespace

void AssetLinkBase::Dispose() { Unload(); }

bool AssetLinkBase::IsLoaded() const { return _loadedAsset.Get() != nullptr; }

void AssetLinkBase::SetAsset(engine::Object* /*asset*/) {}

engine::Object* AssetLinkBase::LoadedAsset() {
    if (!IsLoaded()) Load();
    return _loadedAsset.Get();
}

void AssetLinkBase::Load() {
    if (IsLoaded()) return;
    LoadAsset();
    OnLoaded.Raise();
}

void AssetLinkBase::LoadAsync(std::function<void()> callback) {
    if (IsLoaded()) {
        if (callback) callback();
        return;
    }
    LoadAssetAsync([this, alive = Lifetime(), callback = std::move(callback)] {
        if (alive.expired()) return;
        OnLoaded.Raise();
        // A handler of OnLoaded may have destroyed the link's owner.
        if (alive.expired()) return;
        if (callback) callback();
    });
}

engine::Task<> AssetLinkBase::LoadAsyncTask() {
    if (IsLoaded()) co_return;
    const std::weak_ptr<const char> alive = Lifetime();
    engine::TaskCompletionSource<> loaded;
    LoadAssetAsyncTask(loaded);
    co_await loaded.GetTask();
    // The completion is delivered in a later step than the load; the link may be gone by then.
    if (alive.expired()) co_await Never();
    OnLoaded.Raise();
    if (alive.expired()) co_await Never();
}

void AssetLinkBase::Unload() {
    engine::Object* asset = _loadedAsset.Get();
    if (asset == nullptr) {
        _loadedAsset.Reset();
        return;
    }
    if (dynamic_cast<engine::GameObject*>(asset) != nullptr) {
        if (engine::Runtime::Current().App().isPlaying) {
            UnloadGameObjectRuntime();
        } else {
            UnloadGameObjectEditor();
        }
    } else {
        UnloadDefault();
    }
    // A link that kept its asset would hold it loaded, and keep IsLoaded true, for good.
    _loadedAsset.Reset();
}

}  // namespace Quenlow::ResourcesFramework
