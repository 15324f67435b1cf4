#pragma once
// Keys: spent by the chest room. Created on first use.
// Its balance is the entry "keys_currency" of the currencies' save file.
#include "framework/currencies/CurrencyHandler.h"

class KeysCurrencyHandler : public Quenlow::ResourcesFramework::CurrencyHandler<KeysCurrencyHandler> {
public:
    static constexpr const char* ClassName = "KeysCurrencyHandler";

    std::string SaveKey() const override { return "keys_currency"; }
    std::string DataConfigKey() const override { return "Keys"; }
};
