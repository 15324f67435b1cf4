#pragma once
// The three currencies with their settings assets (defaults set per test before a restart),
// restartable on the same save folder, with a recorder of the balance events.
#include <string>
#include <vector>

#include "engine/text/NumberText.h"
#include "framework/currencies/KeysCurrencyHandler.h"
#include "framework/currencies/MainMoneyHandler.h"
#include "framework/currencies/PremiumMoneyHandler.h"
#include "tests/support/SavedGameFixture.h"

namespace currencytest {

using Quenlow::ResourcesFramework::CurrencyDataConfig;
using Quenlow::ResourcesFramework::Demo::MainMoneyHandler;
namespace BalanceFile = Quenlow::ResourcesFramework::CurrencyBalanceFile;

class CurrencyFixture : public SavedGameFixture {
protected:
    std::vector<engine::Asset*> MakeConfigs() override {
        std::vector<engine::Asset*> configs;
        for (const auto& [name, defaultValue] : configDefaults)
            configs.push_back(NewAsset<CurrencyDataConfig>(name, {{"defaultValue", defaultValue}}));
        return configs;
    }

    MainMoneyHandler& Main() { return MainMoneyHandler::Instance(); }
    KeysCurrencyHandler& Keys() { return KeysCurrencyHandler::Instance(); }
    PremiumMoneyHandler& Premium() { return PremiumMoneyHandler::Instance(); }

    std::optional<engine::RawEntry> Stored(const std::string& key) { return Save().ReadRaw(key, BalanceFile::FileName); }
    std::string StoredText(const std::string& key) {
        const auto raw = Stored(key);
        return raw ? std::to_string(raw->typeTag) + ":" + raw->text : "absent";
    }
    void ForgeBalance(const std::string& key, int typeTag, std::string text) { Forge(key, typeTag, std::move(text), BalanceFile::FileName); }

    // Records "update <new> <old>" and "refresh" in the order the currency raises them.
    template <class H>
    void Record(H& currency) {
        currency.UpdateBalance.Add([this](const Quenlow::ResourcesFramework::CurrencyUpdateData& data) {
            calls.push_back("update " + engine::ToInvariantString(data.newBalance) + " " + engine::ToInvariantString(data.oldBalance));
        });
        currency.OnSpendImplRefresh().Add([this] { calls.push_back("refresh"); });
    }

    // Settings asset name -> default balance, made again at every start.
    std::vector<std::pair<std::string, float>> configDefaults = {
        {"CurrencyData_Main", 50}, {"CurrencyData_Premium", 0}, {"CurrencyData_Keys", 3}};
    std::vector<std::string> calls;
};

}  // namespace currencytest
