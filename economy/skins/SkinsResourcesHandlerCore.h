#pragma once
// The store of one skin family, apart from its singleton shell (SkinsResourcesHandler<T>):
// which skins are owned (in the order obtained), which one is worn, the progress made toward
// skins earned step by step, and which skin the percent bar fills. Every change is written to
// the default save file by the operation that makes it, under the family prefix + "_" + the
// key words below; nothing is written when the application pauses. Each newly owned skin
// that is not a default skin is reported as "skin_unlock".
// Saved state is player-editable input: on load, ids of skins the family does not list,
// duplicates and entries of the wrong shape are dropped, progress is clamped to 0..2^31-1,
// and an entry that cannot be read at all starts empty; each key with a fault is one error
// line and its original entry is kept aside (SavedEntries). Grants and progress for an id
// the family does not list are refused with an error line, so the saved state only ever
// names the family's own skins. Main thread only.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "economy/skins/ISkinHandler.h"
#include "engine/core/Event.h"
#include "framework/rewards/SkinsResourcesConfig.h"

class SkinsResourcesHandlerCore : public ISkinHandler {
public:
    static constexpr const char* ProgressSkinsKey = "skins_progress_key";
    static constexpr const char* PurchasedSkinsKey = "purchased_skins_key";
    static constexpr const char* UsedSkinKey = "used_skins_key";
    static constexpr const char* LastProgressSkinKey = "last_progress_skin_key";
    // Reported in place of an empty unlock type.
    inline static const std::string DebugUnlockType = "debug";
    // Bounds the loops over saved lists; far above any family's number of skins.
    static constexpr std::size_t MaxSavedEntries = 10'000;

    using RewardList = std::vector<engine::Ref<Quenlow::ResourcesFramework::RewardSO>>;

    // Raised by Use with the worn skin (null when the family has no such skin).
    engine::Event<ISkinReward*> OnChangeUsedSkin;

    // The family's prefix; also the key its settings asset is found by.
    virtual std::string Prefix() const = 0;

    Quenlow::ResourcesFramework::SkinsResourcesConfig* Config() const { return _config.Get(); }
    // Empty without settings.
    const RewardList& AvailableSkins() const;
    // A new list of the available skins that are not owned, in list order.
    RewardList NotPurchasedSkins() const;
    // The first default skin; null when there is none (or it is no skin).
    ISkinReward* DefaultSkin() const;
    const std::string& UsedSkin() const { return _usedSkin; }
    bool IsUseDefaultSkin() const;
    // The available skin with the worn id, else the default skin.
    ISkinReward* UsedSkinReward() const;
    const std::string& LastProgressRewardId() const { return _lastProgressRewardId; }

    void AddResource(SkinValue addData) override;
    void RemoveResource(SkinValue removeData) override;
    void RemoveSkinFromProgress(const std::string& id) override;
    void CheckDefaultPurchased() override;
    void UseDefault() override;
    bool HasResource(const SkinValue& skin) const override;
    // Does not look at ownership: callers only wear owned skins.
    void Use(const std::string& skinId) override;
    SkinProgressInfo GetSkinProgressInfo(const SkinValue& skin) const override;
    void UnlockRandom() override;
    void ResetToDefault() override;
    std::string ValidateSkins() const override;
    Quenlow::ResourcesFramework::RewardSO* GetProgressSkin() override;
    ISkinReward* SkinForId(const std::string& id) const override;
    // For each newly owned skin that is not a default skin, just before it is reported.
    virtual void SkinCollected(ISkinReward& skin);

protected:
    // Settings first, then the saved state (which is checked against the settings).
    void SetConfig(Quenlow::ResourcesFramework::SkinsResourcesConfig* config);
    void LoadSavedState();
    // The rarity string reported for the skin.
    virtual std::string SkinRarityOf(const ISkinReward& skin) const = 0;

private:
    std::string Owner() const;
    std::string Key(const char* words) const;
    bool IsKnownSkin(const std::string& id) const;
    bool IsDefaultSkinId(const std::string& id) const;
    void AddSkin(const SkinValue& skin);
    Quenlow::ResourcesFramework::RewardSO* RefreshProgressSkin();
    void ReportSkinUnlock(const ISkinReward& skin, const std::string& unlockType);

    std::vector<std::string> LoadOwned();
    std::map<std::string, std::vector<SkinProgressInfo>> LoadProgress();
    std::string LoadText(const std::string& key);
    // False when the entry is absent, or (after reporting it) unreadable or not of the shape.
    bool LoadJson(const std::string& key, nlohmann::json& out, nlohmann::json::value_t shape, const std::string& shapeName,
                  const std::string& whatApplies);
    void ReportUnreadable(const std::string& key, const std::string& why, const std::string& whatApplies);
    void SaveOwned();
    void SaveProgress();
    void SaveUsed();
    void SaveLastProgress();

    engine::Ref<Quenlow::ResourcesFramework::SkinsResourcesConfig> _config;
    std::vector<std::string> _purchasedSkins;
    std::string _usedSkin;
    // Per skin id, at most one entry per way in normal use.
    std::map<std::string, std::vector<SkinProgressInfo>> _progressSkins;
    std::string _lastProgressRewardId;
};
