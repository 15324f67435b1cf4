#pragma once
// The main-money reward: always collectable, weight 0, type "Main". Its text (and so its id) is
// the amount it grants now, as MoneyText writes it; its log form is the base amount.
#include "framework/currencies/MainMoneyHandler.h"
#include "framework/rewards/CurrencyRewardSO.h"

namespace Quenlow::ResourcesFramework::Demo {

class MainCurrencyRewardSO : public CurrencyRewardSO<MainMoneyHandler> {
    ENGINE_CLASS_IN("Quenlow.ResourcesFramework.Demo", MainCurrencyRewardSO, CurrencyRewardSO<MainMoneyHandler>)

public:
    bool CanCollect() const override { return true; }
    float RewardWeight() const override { return 0; }
    std::string RewardType() const override;
    MainMoneyHandler& Handler() const override { return MainMoneyHandler::Instance(); }
    std::string Text() const override;
    std::string ToString() const override;
};

}  // namespace Quenlow::ResourcesFramework::Demo
