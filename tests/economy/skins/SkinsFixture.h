#pragma once
// The game's two skin families over settings made in code (remade at every start, as content
// is loaded again), restartable on the same save folder, with the analytics reports read back
// from capturing adapters of every type in the registry's AnalyticsConfig.
//   char: defaults char_default (also available) and char_extra (a second default that is not
//         available); available char_default, char_ninja {MainCurrency 500}, char_knight
//         {PercentProgress 100}, char_robot {PercentProgress 100, Ads 3}, char_Pirate (epic)
//         {PercentProgress 100}; first-priority progress char_knight; progress char_robot,
//         char_Pirate.
//   weapon: default weapon_knife; available weapon_knife, weapon_axe {Ads 3}.
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "economy/bindings/CharacterSkinReward.h"
#include "economy/bindings/WeaponSkinReward.h"
#include "tests/support/CapturingAnalytics.h"
#include "tests/support/SavedGameFixture.h"

namespace skinstest {

using Quenlow::ResourcesFramework::RewardSO;
using Quenlow::ResourcesFramework::SkinsResourcesConfig;
using json = nlohmann::json;

struct FamilyContent {
    std::string configName;
    std::vector<std::string> defaults;
    std::vector<std::string> available;
    std::vector<std::string> firstPriority;
    std::vector<std::string> progress;
};

class SkinsFixture : public SavedGameFixture {
protected:
    std::vector<engine::Asset*> MakeConfigs() override {
        skins.clear();
        std::vector<engine::Asset*> configs;
        for (const FamilyContent& family : families) configs.push_back(MakeConfig(family));
        configs.push_back(testsupport::CapturingAnalyticsConfig(analyticsTypes));
        return configs;
    }

    CharacterSkinHandler& Chars() { return CharacterSkinHandler::Instance(); }
    WeaponSkinHandler& Weapons() { return WeaponSkinHandler::Instance(); }
    // The skin asset of this run with the id.
    ISkinReward& Skin(const std::string& id) {
        const auto it = skins.find(id);
        if (it == skins.end() || !it->second) throw std::runtime_error("no skin " + id);
        return *dynamic_cast<ISkinReward*>(it->second.Get());
    }
    RewardSO* Reward(const std::string& id) { return skins.at(id).Get(); }

    std::string StoredText(const std::string& key) {
        const auto raw = Save().ReadRaw(key);
        return raw ? raw->text : "absent";
    }
    json StoredJson(const std::string& key) { return json::parse(StoredText(key)); }
    // The events the product-analytics adapter got, oldest first.
    static std::vector<testsupport::CapturedSend> Sent() { return SentTo(AnalyticsType::Appmetrica); }
    static std::vector<testsupport::CapturedSend> SentTo(AnalyticsType adapter) {
        std::vector<testsupport::CapturedSend> sent;
        for (const testsupport::CapturedSend& send : testsupport::Captured())
            if (send.kind == "event" && send.adapter == adapter) sent.push_back(send);
        return sent;
    }
    static std::vector<std::string> Ids(const std::vector<engine::Ref<RewardSO>>& list) {
        std::vector<std::string> ids;
        for (const auto& entry : list) ids.push_back(entry ? entry->Id() : "(empty)");
        return ids;
    }

    // Skin id -> asset fields; the class follows the id's prefix.
    std::map<std::string, json> skinFields = {
        {"char_default", Fields("Default", "common", {})},
        {"char_extra", Fields("Extra", "common", {})},
        {"char_ninja", Fields("Ninja", "common", {{0, 500}})},
        {"char_knight", Fields("Knight", "common", {{6, 100}})},
        {"char_robot", Fields("Robot", "common", {{6, 100}, {5, 3}})},
        {"char_Pirate", Fields("Pirate", "epic", {{6, 100}})},
        {"weapon_knife", Fields("Knife", "common", {}, "weapon")},
        {"weapon_axe", Fields("Axe", "common", {{5, 3}}, "weapon")},
    };
    std::vector<FamilyContent> families = {
        {"SkinsConfig_char", {"char_default", "char_extra"},
         {"char_default", "char_ninja", "char_knight", "char_robot", "char_Pirate"}, {"char_knight"}, {"char_robot", "char_Pirate"}},
        {"SkinsConfig_weapon", {"weapon_knife"}, {"weapon_knife", "weapon_axe"}, {}, {}},
    };
    std::map<std::string, engine::Ref<RewardSO>> skins;
    const std::vector<AnalyticsType> analyticsTypes{AnalyticsType::Editor, AnalyticsType::Appmetrica, AnalyticsType::Firebase,
                                                    AnalyticsType::Appsflyer, AnalyticsType::Facebook};

    static json Fields(const std::string& name, const std::string& rarity, const std::vector<std::pair<int, int>>& ways,
                       const std::string& type = "character_skin") {
        json infos = json::array();
        for (const auto& [way, target] : ways) infos.push_back({{"Type", way}, {"Value", target}});
        return {{"_skinName", name}, {"_skinType", type}, {"_skinRarity", rarity}, {"_skinGetInfos", infos}};
    }

private:
    RewardSO* MakeSkin(const std::string& id) {
        if (const auto it = skins.find(id); it != skins.end()) return it->second.Get();
        json fields = skinFields.at(id);
        fields["_skin"] = {{"SkinId", id}};
        RewardSO* skin = nullptr;
        if (id.starts_with("weapon")) skin = NewAsset<WeaponSkinReward>("Weapon_" + id, fields);
        else skin = NewAsset<CharacterSkinReward>("Character_" + id, fields);
        skins[id] = skin;
        return skin;
    }
    SkinsResourcesConfig* MakeConfig(const FamilyContent& family) {
        auto* config = engine::CurrentObjects().Create<SkinsResourcesConfig>();
        config->SetName(family.configName);
        const auto fill = [&](const std::vector<std::string>& ids, SkinsResourcesHandlerCore::RewardList& list) {
            for (const std::string& id : ids) list.emplace_back(MakeSkin(id));
        };
        fill(family.defaults, config->DefaultSkins);
        fill(family.available, config->AvailableSkins);
        fill(family.firstPriority, config->FirstPriorityProgressSkins);
        fill(family.progress, config->AvailableProgressSkins);
        return config;
    }
};

}  // namespace skinstest
