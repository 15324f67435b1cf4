#pragma once
// A serialized link to a loadable asset: its GUID, resolved through the GUID map to a project
// path and from there to a resource-store path (the part after the first "Resources/",
// without extension).
#include <string>

#include "engine/core/ClassInfo.h"
#include "engine/core/Task.h"

namespace Quenlow::ResourcesFramework {

class ResourceAssetLink {
public:
    static void DeclareFields(engine::FieldList<ResourceAssetLink>& fields);

    std::string AssetGuid;

    bool IsEmpty() const { return AssetGuid.empty(); }
    // The project path, empty when the GUID is unknown.
    std::string FullPath() const;
    std::string ResourcePath() const;
    // The file name without directory and extension.
    std::string Name() const;
    bool IsResource() const;
    // Completes in a later frame with the loaded asset, or none (also at once, with a log
    // line, for a link that is empty or not a resource).
    engine::Task<engine::Object*> LoadAsync(const engine::ClassInfo& type) const;
};

}  // namespace Quenlow::ResourcesFramework
