#pragma once
// A skin as a reward asset of family T (a SkinsResourcesHandler<T>). It carries the skin's id
// and display data, its ways to be obtained with their targets, and answers ownership and
// progress questions by asking its family, so every caller (shop, percent bar, chest room,
// group rewards) grants, advances, wears and resets a skin through one path. The concrete
// skin class names its family's instance in Handler(). The "new" mark, the default flag and
// the held unlock type are run-time state of the asset (lost at restart).
#include <string>
#include <vector>

#include "economy/skins/ISkinReward.h"
#include "engine/core/FieldCodec.h"
#include "framework/rewards/CustomizableRewardSO.h"

template <class T>
class SkinRewardSO : public Quenlow::ResourcesFramework::CustomizableRewardSO<T, SkinValue>, public ISkinReward {
    using RewardBase = Quenlow::ResourcesFramework::CustomizableRewardSO<T, SkinValue>;
    ENGINE_CLASS_NAMED(SkinRewardSO, RewardBase, "SkinRewardSO")

public:
    static void DeclareFields(engine::FieldList<SkinRewardSO>& fields) {
        fields.Add("_skin", &SkinRewardSO::_skin)
            .Add("_skinName", &SkinRewardSO::_skinName)
            .Add("_skinType", &SkinRewardSO::_skinType)
            .Add("_skinRarity", &SkinRewardSO::_skinRarity)
            .Add("_weight", &SkinRewardSO::_weight)
            .Add("_inactiveSprite", &SkinRewardSO::_inactiveSprite)
            .Add("_skinGetInfos", &SkinRewardSO::_skinGetInfos)
            .Add("_isNew", &SkinRewardSO::_isNew);
    }

    // Rarity string (SkinRarity), reported unchanged.
    const std::string& SkinRarity() const { return _skinRarity; }

    // --- The reward ---
    // True while the family does not own the skin.
    bool CanCollect() const override { return !this->Handler().HasResource(_skin); }
    float RewardWeight() const override { return _weight; }
    // The skin-type string, not RewardTypes::Skin.
    std::string RewardType() const override { return SkinType(); }
    engine::Sprite* Sprite() const override { return RewardBase::Sprite(); }
    std::string Text() const override { return _skinName; }
    std::string Id() const override { return _skin.SkinId; }
    SkinValue DataForAdd() const override { return _skin; }
    // Grants the skin with the unlock type held now.
    void Collect() override { RewardBase::Collect(); }
    void UnCollect() override { RewardBase::UnCollect(); }
    // Clears the new mark (also when already worn) and wears the skin.
    void Use() override {
        RewardBase::Use();
        _isNew = false;
        this->Handler().Use(Id());
    }

    // --- The skin ---
    std::string SkinType() const override { return _skinType; }
    std::string UnlockType() const override { return _skin.UnlockType; }
    void SetUnlockType(std::string unlockType) override { _skin.UnlockType = std::move(unlockType); }
    std::string Name() const override { return this->GetName(); }
    bool IsUsed() const override { return this->Handler().UsedSkin() == Id(); }
    bool IsDefault() const override { return _isDefault; }
    void SetIsDefault(bool isDefault) override { _isDefault = isDefault; }
    bool IsNew() const override { return _isNew; }
    void SetIsNew(bool isNew) override { _isNew = isNew; }
    engine::Sprite* InactiveSprite() const override { return _inactiveSprite.Get(); }
    SkinProgressInfo GetInfo() const override { return _skinGetInfos.empty() ? SkinProgressInfo{} : _skinGetInfos.front(); }
    const std::vector<SkinProgressInfo>& SkinGetInfos() const override { return _skinGetInfos; }
    const ::SkinInfo* SkinInfo() const override { return nullptr; }
    SkinState CurrentSkinState() const override {
        if (!this->Handler().HasResource(_skin)) return SkinState::Locked;
        return IsUsed() ? SkinState::Used : SkinState::Unlocked;
    }
    SkinProgressInfo GetSkinProgressInfo(SkinGetType type) const override {
        SkinValue query = _skin;
        query.Progress.Type = type;
        return this->Handler().GetSkinProgressInfo(query);
    }
    SkinProgressInfo GetSkinInfo(SkinGetType type) const override {
        for (const SkinProgressInfo& info : _skinGetInfos)
            if (info.Type == type) return info;
        return SkinProgressInfo{};
    }
    bool IsProgressCompleted(SkinGetType type) const override {
        return GetSkinProgressInfo(type).Value >= GetSkinInfo(type).Value;
    }
    void Collect(SkinValue info, bool shouldCollectAfterComplete) override {
        info.SkinId = Id();
        SetUnlockType(info.UnlockType);
        const SkinGetType type = info.Progress.Type;
        this->Handler().AddResource(std::move(info));
        if (shouldCollectAfterComplete && IsProgressCompleted(type)) Collect();
    }
    void ResetProgressSkin() override { this->Handler().RemoveSkinFromProgress(Id()); }
    void SkinCollected() override {
        if (!_isDefault) _isNew = true;
    }
    int PercentProgressTarget() const override { return GetSkinInfo(SkinGetType::PercentProgress).Value; }

private:
    SkinValue _skin;
    std::string _skinName;
    std::string _skinType;
    std::string _skinRarity;
    float _weight = 0;
    engine::Ref<engine::Sprite> _inactiveSprite;
    std::vector<SkinProgressInfo> _skinGetInfos;
    bool _isNew = false;
    bool _isDefault = false;
};
