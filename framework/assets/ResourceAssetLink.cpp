#include "framework/assets/ResourceAssetLink.h"

#include "engine/content/ContentFile.h"
#include "engine/content/ResourceStore.h"
#include "engine/core/FieldCodec.h"
#include "engine/log/Log.h"
#include "engine/core/Runtime.h"
#include "framework/assets/GuidMapper.h"
#include "framework/time/DelayManager.h"

namespace Quenlow::ResourcesFramework {

namespace {
engine::ResourceStore& Store() { return engine::Runtime::Current().Service<engine::ResourceStore>(); }
}  // namespace

void ResourceAssetLink::DeclareFields(engine::FieldList<ResourceAssetLink>& fields) {
    fields.Add("AssetGuid", &ResourceAssetLink::AssetGuid);
}

ResourceAssetLink::ResourceAssetLink(const ResourceAssetLink& other) : AssetLinkBase(other), AssetGuid(other.AssetGuid) {}

ResourceAssetLink& ResourceAssetLink::operator=(const ResourceAssetLink& other) {
    if (this == &other) return *this;
    AssetLinkBase::operator=(other);
    // The content loader assigns every field it reads; the same GUID keeps what is loaded.
    if (AssetGuid != other.AssetGuid) ForgetLoadedAsset();
    AssetGuid = other.AssetGuid;
    return *this;
}

void ResourceAssetLink::Resolve() const {
    if (_assetType != nullptr && _resolvedGuid == AssetGuid && !_fullPath.empty()) return;
    _resolvedGuid = AssetGuid;
    _fullPath = AssetGuid.empty() ? std::string() : GuidMapper::GuidToAssetPath(AssetGuid);
    // The extension is looked for in the file name only: a dot in a folder name is no extension.
    _resourcePath = engine::ResourcePathOf(_fullPath);
    _name = engine::FileStem(_fullPath);
    _assetType = _fullPath.find(".prefab") != std::string::npos ? &engine::GameObject::StaticClass() : &engine::Object::StaticClass();
}

const std::string& ResourceAssetLink::FullPath() const {
    Resolve();
    return _fullPath;
}

const std::string& ResourceAssetLink::ResourcePath() const {
    Resolve();
    return _resourcePath;
}

const std::string& ResourceAssetLink::Name() const {
    Resolve();
    return _name;
}

const engine::ClassInfo& ResourceAssetLink::AssetType() const {
    Resolve();
    return *_assetType;
}

void ResourceAssetLink::LoadAsset() {
    if (!IsResource()) return;
    _loadedAsset = Store().Load(ResourcePath(), AssetType());
}

bool ResourceAssetLink::CanLoadAsync() const {
    if (IsResource()) return true;
    if (!IsEmpty()) {
        engine::LogError("ResourceAssetLink " + AssetGuid + ": " +
                         (FullPath().empty() ? std::string("the GUID is not in the GUID map")
                                             : "'" + FullPath() + "' is not under a \"Resources/\" folder") +
                         "; nothing is loaded");
    }
    return false;
}

void ResourceAssetLink::StartAsyncLoad(std::function<void()> completed) {
    Store().LoadAsync(ResourcePath(), AssetType(), [this, alive = Lifetime(), completed = std::move(completed)](engine::Object* result) {
        if (alive.expired()) return;
        _loadedAsset = result;
        completed();
    });
}

void ResourceAssetLink::LoadAssetAsync(std::function<void()> callback) {
    if (!CanLoadAsync()) {
        if (callback) callback();
        return;
    }
    StartAsyncLoad([callback = std::move(callback)] {
        if (callback) callback();
    });
}

void ResourceAssetLink::LoadAssetAsyncTask(engine::TaskCompletionSource<> task) {
    if (!CanLoadAsync()) {
        task.SetResult();
        return;
    }
    StartAsyncLoad([task]() mutable { task.SetResult(); });
}

void ResourceAssetLink::ReleaseLoadedAsset() {
    // Our asset database keeps every asset for the run unless it is released; a released
    // template is destroyed by the next unload of unused assets once its copies are gone.
    if (engine::Object* asset = _loadedAsset.Get()) Store().Unload(asset);
}

void ResourceAssetLink::UnloadGameObjectRuntime() {
    ReleaseLoadedAsset();
    // One frame later, so that copies destroyed in this frame are gone and do not hold it.
    if (DelayManager* delays = DelayManager::Instance()) {
        delays->ExecuteInOneFrame([] {
            if (engine::Runtime* runtime = engine::Runtime::TryCurrent()) runtime->Service<engine::ResourceStore>().UnloadUnusedAssets();
        });
    }
}

void ResourceAssetLink::UnloadGameObjectEditor() {
    ReleaseLoadedAsset();
    Store().UnloadUnusedAssets();
}

void ResourceAssetLink::UnloadDefault() { ReleaseLoadedAsset(); }

}  // namespace Quenlow::ResourcesFramework
