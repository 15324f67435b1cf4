/*
 * Binds a skin family's lists to content, grants the whole family on request and checks the lists
 * for mistakes. The check walks AvailableSkins for entries that are no skins and for repeated ids,
 * then both progress lists for skins without a percent target, gathering its findings in one
 * string. ValidateSkinsList only turns that string into a log entry.
 */
#include "framework/rewards/SkinsResourcesConfig.h"

#include <map>

#include "engine/core/FieldCodec.h"
#include "engine/log/Log.h"
#include "engine/core/Runtime.h"
#include "engine/text/TextFormat.h"
#include "framework/rewards/ISkinEntry.h"

namespace Quenlow::ResourcesFramework {

ENGINE_REGISTER(SkinsResourcesConfig);

namespace {
// What the check writes for an entry that references nothing.
constexpr const char* EmptyEntryName = "(empty)";

// RewardSO and ISkinEntry are unrelated types, so the cast depends on the object's run-time class.
// An empty reference gives null too.
const ISkinEntry* AsSkin(const engine::Ref<RewardSO>& entry) { return dynamic_cast<const ISkinEntry*>(entry.Get()); }
}  // namespace

void SkinsResourcesConfig::DeclareFields(engine::FieldList<SkinsResourcesConfig>& fields) {
    fields.Add("DefaultSkins", &SkinsResourcesConfig::DefaultSkins)
        .Add("AvailableSkins", &SkinsResourcesConfig::AvailableSkins)
        .Add("FirstPriorityProgressSkins", &SkinsResourcesConfig::FirstPriorityProgressSkins)
        .Add("AvailableProgressSkins", &SkinsResourcesConfig::AvailableProgressSkins)
        .Add("UnlockAllButtonField", &SkinsResourcesConfig::UnlockAllButtonField)
        .Add("ValidateListButtonField", &SkinsResourcesConfig::ValidateListButtonField);
}

void SkinsResourcesConfig::UnlockAll() {
    if (!engine::Runtime::Current().App().isPlaying) return;
    // A copy: collecting may run code that edits the list.
    const auto skins = AvailableSkins;
    for (const auto& skin : skins)
        if (RewardSO* reward = skin.Get()) reward->Collect();
}

void SkinsResourcesConfig::ValidateSkinsList() const {
    const std::string result = ValidateSkinsListWithResult();
    if (result.empty()) engine::LogInfo("All Right");
    else engine::LogError(result);
}

std::string SkinsResourcesConfig::ValidateSkinsListWithResult() const {
    std::string result;
    std::map<std::string, const RewardSO*> byId;
    for (std::size_t i = 0; i < AvailableSkins.size(); ++i) {
        const RewardSO* entry = AvailableSkins[i].Get();
        // An empty entry also ends here, so the code after the continue can use entry without a
        // null check.
        if (AsSkin(AvailableSkins[i]) == nullptr) {
            result += engine::Format("{0} in index {1} in not SkinRewardSO\n", entry ? entry->GetName() : EmptyEntryName, i);
            continue;
        }
        const std::string id = entry->Id();
        // emplace keeps the first holder of an id: when three skins share one, the second and the
        // third are each reported against the first.
        const auto [earlier, added] = byId.emplace(id, entry);
        if (!added) result += "Duplicate id: " + id + " in '" + earlier->second->GetName() + "' and '" + entry->GetName() + "'\n";
    }
    for (const auto* list : {&FirstPriorityProgressSkins, &AvailableProgressSkins}) {
        for (const auto& entry : *list) {
            const ISkinEntry* skin = AsSkin(entry);
            // Passed over without a report; beyond this point the entry is known to reference
            // something, so its name can be read.
            if (skin == nullptr) continue;
            if (skin->PercentProgressTarget() == 0) result += "No setup progress info in progress skin " + entry->GetName() + "\n";
        }
    }
    return result;
}

}  // namespace Quenlow::ResourcesFramework
