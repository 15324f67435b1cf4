#pragma once
// The settings asset of one skin family: the skins a new player owns first (the first of them
// is worn first), every skin of the family, and the skins the percent bar after won levels
// fills toward (first-priority ones before the others). Registered with GameManager; its name
// holds the family's prefix ("char", "weapon"). The lists are content; entries may be empty
// references, which every operation here passes over.
#include <string>
#include <vector>

#include "engine/content/Asset.h"
#include "framework/rewards/RewardSO.h"

namespace Quenlow::ResourcesFramework {

class SkinsResourcesConfig : public engine::Asset {
    ENGINE_CLASS_IN("Quenlow.ResourcesFramework", SkinsResourcesConfig, engine::Asset)

public:
    static void DeclareFields(engine::FieldList<SkinsResourcesConfig>& fields);

    std::vector<engine::Ref<RewardSO>> DefaultSkins;
    std::vector<engine::Ref<RewardSO>> AvailableSkins;
    std::vector<engine::Ref<RewardSO>> FirstPriorityProgressSkins;
    std::vector<engine::Ref<RewardSO>> AvailableProgressSkins;
    // Carry the editor's buttons for the two operations below; nothing at run time.
    bool UnlockAllButtonField = false;
    bool ValidateListButtonField = false;

    // While the application plays: collects every available skin, in list order.
    void UnlockAll();
    // Logs "All Right" as information when the check finds nothing, else its text as an error.
    void ValidateSkinsList() const;
    // Empty when all is right; otherwise one line (ending in "\n") per fault.
    std::string ValidateSkinsListWithResult() const;
};

}  // namespace Quenlow::ResourcesFramework
