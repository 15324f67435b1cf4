#include "framework/assets/ResourceAssetLink.h"

#include "engine/content/ResourceStore.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "framework/assets/GuidMapper.h"

namespace Quenlow::ResourcesFramework {

void ResourceAssetLink::DeclareFields(engine::FieldList<ResourceAssetLink>& fields) {
    fields.Add("AssetGuid", &ResourceAssetLink::AssetGuid);
}

std::string ResourceAssetLink::FullPath() const {
    if (AssetGuid.empty()) return {};
    return GuidMapper::GetPath(AssetGuid).value_or(std::string());
}

bool ResourceAssetLink::IsResource() const { return FullPath().find("Resources/") != std::string::npos; }

std::string ResourceAssetLink::ResourcePath() const {
    const std::string full = FullPath();
    const std::size_t at = full.find("Resources/");
    if (at == std::string::npos) return {};
    std::string path = full.substr(at + std::string("Resources/").size());
    const std::size_t slash = path.rfind('/');
    const std::size_t dot = path.rfind('.');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) path.erase(dot);
    return path;
}

std::string ResourceAssetLink::Name() const {
    std::string path = FullPath();
    const std::size_t slash = path.rfind('/');
    if (slash != std::string::npos) path = path.substr(slash + 1);
    const std::size_t dot = path.rfind('.');
    if (dot != std::string::npos && dot > 0) path.erase(dot);
    return path;
}

engine::Task<engine::Object*> ResourceAssetLink::LoadAsync(const engine::ClassInfo& type) const {
    if (AssetGuid.empty()) return engine::FromResult<engine::Object*>(nullptr);
    const std::string path = ResourcePath();
    if (path.empty()) {
        engine::LogError("Asset link " + AssetGuid + " is not a loadable resource");
        return engine::FromResult<engine::Object*>(nullptr);
    }
    return engine::Runtime::Current().Service<engine::ResourceStore>().LoadAsync(path, type);
}

}  // namespace Quenlow::ResourcesFramework
