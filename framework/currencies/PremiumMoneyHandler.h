#pragma once
// Premium money: a currency with its settings asset (the shop's price panel shows its icon);
// nothing in the game changes its balance yet. Created on first use.
#include "framework/currencies/CurrencyHandler.h"

class PremiumMoneyHandler : public Quenlow::ResourcesFramework::CurrencyHandler<PremiumMoneyHandler> {
public:
    static constexpr const char* ClassName = "PremiumMoneyHandler";

    std::string SaveKey() const override { return "CURRENCY_PREMIUM"; }
    std::string DataConfigKey() const override { return "Premium"; }
};
