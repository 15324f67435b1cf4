#pragma once
// The store of one skin family, as callers that do not know the family see it (the shop,
// the percent bar, the marketing menu). Main thread only.
#include <string>

#include "economy/skins/ISkinReward.h"
#include "economy/skins/SkinValue.h"
#include "framework/rewards/RewardSO.h"

class ISkinHandler {
public:
    virtual ~ISkinHandler() = default;
    // A grant (progress value 0) or a progress step.
    virtual void AddResource(SkinValue addData) = 0;
    virtual void RemoveResource(SkinValue removeData) = 0;
    virtual void RemoveSkinFromProgress(const std::string& id) = 0;
    virtual void CheckDefaultPurchased() = 0;
    virtual void UseDefault() = 0;
    virtual bool HasResource(const SkinValue& skin) const = 0;
    virtual void Use(const std::string& skinId) = 0;
    virtual SkinProgressInfo GetSkinProgressInfo(const SkinValue& skin) const = 0;
    virtual void UnlockRandom() = 0;
    virtual void ResetToDefault() = 0;
    virtual std::string ValidateSkins() const = 0;
    // The skin the percent bar fills; none when no progress skin is left.
    virtual Quenlow::ResourcesFramework::RewardSO* GetProgressSkin() = 0;
    virtual ISkinReward* SkinForId(const std::string& id) const = 0;
};
