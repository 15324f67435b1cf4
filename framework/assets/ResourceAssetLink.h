#pragma once
// The asset link of the resource store: its serialized GUID resolves through the GUID map to a
// project path, and a path under a "Resources/" folder is loaded by the part after the first
// "Resources/", without extension. Path, resource path, name and type are worked out once per
// GUID and kept in the link; an unknown GUID is looked up again on the next read.
// Loading a link that is not a resource finds nothing: synchronously without a log line (the
// caller reports what was missing), asynchronously at once with one error line, so an awaited
// load never waits for good. An empty link completes at once, silently.
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/ClassInfo.h"
#include "framework/assets/AssetLinkBase.h"

namespace Quenlow::ResourcesFramework {

class ResourceAssetLink : public AssetLinkBase {
public:
    static constexpr std::string_view ResourceFolder = "Resources/";

    static void DeclareFields(engine::FieldList<ResourceAssetLink>& fields);

    ResourceAssetLink() = default;
    explicit ResourceAssetLink(std::string assetGuid) : AssetGuid(std::move(assetGuid)) {}
    ResourceAssetLink(const ResourceAssetLink& other);
    ResourceAssetLink& operator=(const ResourceAssetLink& other);

    // 32 lower-case hexadecimal digits; empty for a link without an asset.
    std::string AssetGuid;

    bool IsEmpty() const override { return AssetGuid.empty(); }
    // Empty when the GUID is empty or unknown.
    const std::string& FullPath() const;
    // Empty when FullPath has no "Resources/".
    const std::string& ResourcePath() const;
    bool IsResource() const { return !ResourcePath().empty(); }
    // The file name without extension (kept whole when it has none); empty for a path ending
    // with '/'.
    const std::string& Name() const;
    // GameObject (an object template) for a path containing ".prefab", else Object.
    const engine::ClassInfo& AssetType() const;

protected:
    void LoadAsset() override;
    void LoadAssetAsync(std::function<void()> callback) override;
    void LoadAssetAsyncTask(engine::TaskCompletionSource<> task) override;
    void UnloadGameObjectRuntime() override;
    void UnloadGameObjectEditor() override;
    void UnloadDefault() override;

private:
    void Resolve() const;
    // False, after reporting a link that has a GUID, when there is nothing to load.
    bool CanLoadAsync() const;
    void StartAsyncLoad(std::function<void()> completed);
    void ReleaseLoadedAsset();

    mutable std::string _resolvedGuid;
    mutable std::string _fullPath;
    mutable std::string _resourcePath;
    mutable std::string _name;
    mutable const engine::ClassInfo* _assetType = nullptr;
};

}  // namespace Quenlow::ResourcesFramework
