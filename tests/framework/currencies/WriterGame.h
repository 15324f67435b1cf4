#pragma once
// The game the currency durability test runs in its writer process and again in the test
// after each kill: main money from 25 and keys from 5, with a main-money reward of base 10.
#include "framework/currencies/KeysCurrencyHandler.h"
#include "framework/currencies/MainMoneyHandler.h"
#include "framework/rewards/MainCurrencyRewardSO.h"
#include "tests/support/TestGameManager.h"

namespace currencytest {

constexpr float WriterMainDefault = 25;
constexpr float WriterKeysDefault = 5;

inline void MakeWriterGame() {
    using Quenlow::ResourcesFramework::CurrencyDataConfig;
    std::vector<engine::Asset*> configs;
    for (const auto& [name, value] : {std::pair{"CurrencyData_Main", WriterMainDefault}, std::pair{"CurrencyData_Keys", WriterKeysDefault}}) {
        auto* config = engine::CurrentObjects().Create<CurrencyDataConfig>();
        config->SetName(name);
        testsupport::ConfigureFields(*config, {{"defaultValue", value}});
        configs.push_back(config);
    }
    testsupport::MakeGameManager(configs);
}

}  // namespace currencytest
