#pragma once
// The store of skin family T as a process-lifetime singleton: created on first use, it
// fetches its settings asset by its prefix (exactly one registered SkinsResourcesConfig must
// have the prefix in its name), loads its saved state, then grants the default skins and
// puts on the first one when nothing owned is worn. The behaviour is in
// SkinsResourcesHandlerCore; SaveData does nothing, since every change saves itself.
#include "economy/skins/SkinRewardSO.h"
#include "economy/skins/SkinsResourcesHandlerCore.h"
#include "framework/currencies/ResourceHandler.h"
#include "framework/managers/KeyedConfig.h"

template <class T>
class SkinsResourcesHandler : public Quenlow::ResourcesFramework::ResourceHandler<T, SkinValue>, public SkinsResourcesHandlerCore {
    using Store = Quenlow::ResourcesFramework::ResourceHandler<T, SkinValue>;

public:
    void Initialize() override {
        SetConfig(GetKeyedConfig<Quenlow::ResourcesFramework::SkinsResourcesConfig>(Prefix(), "Skins '" + Prefix() + "'"));
        Store::Initialize();
    }
    void PostInitialize() override {
        Store::PostInitialize();
        CheckDefaultPurchased();
    }
    void SaveData() override {}
    void LoadData() override { LoadSavedState(); }
    void AddResource(SkinValue addData) override { SkinsResourcesHandlerCore::AddResource(std::move(addData)); }
    void RemoveResource(SkinValue removeData) override { SkinsResourcesHandlerCore::RemoveResource(std::move(removeData)); }

protected:
    std::string SkinRarityOf(const ISkinReward& skin) const override {
        const auto* typed = dynamic_cast<const SkinRewardSO<T>*>(&skin);
        return typed != nullptr ? typed->SkinRarity() : std::string();
    }
};
