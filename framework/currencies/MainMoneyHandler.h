#pragma once
// Main money: earned through rewards, the result screens, the idle features and the marketing
// menu, and taken by main-money prices. Created by the framework's start-up step.
#include "framework/currencies/CurrencyHandler.h"

namespace Quenlow::ResourcesFramework::Demo {

class MainMoneyHandler : public CurrencyHandler<MainMoneyHandler> {
public:
    static constexpr const char* ClassName = "MainMoneyHandler";

    std::string SaveKey() const override { return "CURRENCY_MAIN"; }
    std::string DataConfigKey() const override { return "Main"; }
};

}  // namespace Quenlow::ResourcesFramework::Demo
