/*
 * Holds the parts of ElementsCreator that do not depend on the element type, so the template
 * header needs neither the instantiation nor the log header.
 */
#include "framework/values/ElementsCreator.h"

#include "engine/content/Instantiate.h"
#include "engine/log/Log.h"

namespace ElementsCreatorInternal {

engine::Component* CreateCopy(const engine::Component& prefab, engine::Transform* root) {
    return engine::Instantiate(prefab, root);
}

void LogMissingTemplate(const std::string& creatorName) {
    engine::LogError(creatorName + ": ElementsCreator has no element template (_elementPrefab); no element is created");
}

}  // namespace ElementsCreatorInternal
