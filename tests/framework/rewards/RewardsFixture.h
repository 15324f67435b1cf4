#pragma once
// Main money (default 50) and currency rewards made as content would make them.
// Built on the currencies' fixture, so balances can be checked on disk and after restarts.
#include "framework/rewards/MainCurrencyRewardSO.h"
#include "tests/framework/currencies/CurrencyFixture.h"

namespace rewardstest {

using Quenlow::ResourcesFramework::Demo::MainCurrencyRewardSO;

class RewardsFixture : public currencytest::CurrencyFixture {
protected:
    static MainCurrencyRewardSO* Reward(float amount, const std::string& name = "MainReward") {
        return NewAsset<MainCurrencyRewardSO>(name, {{"amountToAdd", amount}});
    }
};

}  // namespace rewardstest
