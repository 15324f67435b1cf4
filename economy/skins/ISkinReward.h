#pragma once
// A skin as its family, the shop and the percent bar see it. Implemented by SkinRewardSO<T>;
// its persistent state (owned, worn, progress) lives in the family store, and IsNew,
// IsDefault and the held unlock type live on the asset for the run only.
#include <string>
#include <vector>

#include "economy/skins/SkinInfo.h"
#include "economy/skins/SkinProgressInfo.h"
#include "economy/skins/SkinState.h"
#include "economy/skins/SkinValue.h"
#include "engine/media/Sprite.h"
#include "framework/rewards/ISkinEntry.h"

class ISkinReward : public Quenlow::ResourcesFramework::ISkinEntry {
public:
    // The skin-type string (SkinTypes).
    virtual std::string SkinType() const = 0;
    // What the next grant of this skin reports as "unlock_type".
    virtual std::string UnlockType() const = 0;
    virtual void SetUnlockType(std::string unlockType) = 0;
    virtual std::string Id() const = 0;
    // The asset's own name.
    virtual std::string Name() const = 0;
    virtual bool IsUsed() const = 0;
    virtual bool IsDefault() const = 0;
    virtual void SetIsDefault(bool isDefault) = 0;
    virtual bool IsNew() const = 0;
    virtual void SetIsNew(bool isNew) = 0;
    virtual engine::Sprite* Sprite() const = 0;
    virtual engine::Sprite* InactiveSprite() const = 0;
    // The main way to get the skin (the first one).
    virtual SkinProgressInfo GetInfo() const = 0;
    virtual const std::vector<SkinProgressInfo>& SkinGetInfos() const = 0;
    // Null when the skin has no look data.
    virtual const ::SkinInfo* SkinInfo() const = 0;
    virtual SkinState CurrentSkinState() const = 0;
    // The family's stored progress of this skin for the way; {MainCurrency, 0} when none.
    virtual SkinProgressInfo GetSkinProgressInfo(SkinGetType type) const = 0;
    // This skin's target for the way; {MainCurrency, 0} when it has no such way.
    virtual SkinProgressInfo GetSkinInfo(SkinGetType type) const = 0;
    // Stored progress ≥ target; a way the skin does not have counts as completed.
    virtual bool IsProgressCompleted(SkinGetType type) const = 0;
    // A progress step or a grant (value 0) for this skin; with `shouldCollectAfterComplete` a
    // step that completes its way also grants the skin.
    virtual void Collect(SkinValue info, bool shouldCollectAfterComplete) = 0;
    virtual void Collect() = 0;
    virtual void UnCollect() = 0;
    virtual void ResetProgressSkin() = 0;
    virtual void Use() = 0;
    // Called by the family for a newly owned skin that is not a default skin: marks it new.
    virtual void SkinCollected() = 0;
};
