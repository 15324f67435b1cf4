#pragma once
// A data asset whose only job is to reference assets that nothing else references in content,
// so that they are shipped with the build.
#include <vector>

#include "engine/content/Asset.h"

class BuildObjectsLinker : public engine::Asset {
    ENGINE_CLASS(BuildObjectsLinker, engine::Asset)

public:
    static void DeclareFields(engine::FieldList<BuildObjectsLinker>& fields);

    const std::vector<engine::Ref<engine::Object>>& Linked() const { return _linked; }

private:
    std::vector<engine::Ref<engine::Object>> _linked;
};
