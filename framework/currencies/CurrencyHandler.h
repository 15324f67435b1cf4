#pragma once
// One currency: a process-lifetime singleton holding a float balance, which is also a payment
// backend for prices. Every change of the balance raises UpdateBalance {new, old}, then
// OnSpendImplRefresh, and then writes the balance to "СurrenciesData.es3" before returning,
// so a change that returned is on disk. While _canRefreshBalance is false (a collect without
// update) the events are skipped but the save is not. RemoveResource has no floor: the balance
// may go negative; TrySpend is the checked path. A change whose result is not finite or is
// beyond CurrencyBalanceFile::MaxBalance in size is refused with an error line (a NaN balance
// would fail every check for good). The balance is loaded once, at creation, and saved again
// when the application goes to the background. Main thread only.
#include <cmath>
#include <functional>
#include <string>

#include "engine/core/Event.h"
#include "framework/currencies/CurrencyBalanceFile.h"
#include "framework/currencies/CurrencyDataConfig.h"
#include "framework/currencies/CurrencyUpdateData.h"
#include "framework/currencies/ResourceHandler.h"
#include "framework/managers/KeyedConfig.h"
#include "framework/prices/ISpendImplementation.h"
#include "framework/rewards/RewardSO.h"
#include "framework/singletons/SingletonName.h"

namespace Quenlow::ResourcesFramework {

template <class T>
class CurrencyHandler : public ResourceHandler<T, float>, public ISpendImplementation {
public:
    static constexpr std::string_view SaveFilePath = CurrencyBalanceFile::FileName;

    engine::Event<CurrencyUpdateData> UpdateBalance;

    // Fetches the settings asset first, so the load below knows the default balance.
    void Initialize() override {
        _currencyData = GetKeyedConfig<CurrencyDataConfig>(DataConfigKey(), "Currency " + SingletonName<T>());
        ResourceHandler<T, float>::Initialize();
        _canRefreshBalance = true;
    }
    void SaveData() override { CurrencyBalanceFile::Write(SaveKey(), _balance); }
    // Raises no balance events.
    void LoadData() override { Load(true); }
    void AddResource(float addValue) override { ChangeBalance(addValue); }
    void RemoveResource(float removeValue) override { ChangeBalance(-removeValue); }

    engine::Event<>& OnSpendImplRefresh() override { return _onSpendImplRefresh; }
    bool CanSpendValue(float value) override { return IsEnoughCurrency(value); }
    // Without a callback nothing is spent; otherwise the outcome of TrySpend, at once.
    void TrySpendValue(std::function<void(bool)> callback, float value) override {
        if (!callback) return;
        callback(TrySpend(value));
    }

    // The entry in "СurrenciesData.es3" and the key in the settings asset's name.
    virtual std::string SaveKey() const = 0;
    virtual std::string DataConfigKey() const = 0;

    float Balance() const { return _balance; }
    // May be none (no settings asset registered for the key).
    CurrencyDataConfig* CurrencyData() const { return _currencyData.Get(); }
    bool IsEnoughCurrency(float needAmount) const { return needAmount <= _balance; }

    // Removes the amount when the balance holds it; otherwise changes nothing.
    bool TrySpend(float amount) {
        if (!IsEnoughCurrency(amount)) return false;
        // A non-finite amount passes the check (-infinity is "enough") but is no payment.
        if (!CurrencyBalanceFile::IsUsableBalance(_balance - amount)) {
            CurrencyBalanceFile::ReportRefusedChange(SingletonName<T>(), _balance, -amount);
            return false;
        }
        this->RemoveResource(amount);
        return true;
    }

    // The reward's change is saved but raises no balance event.
    void CollectWithoutUpdateBalance(RewardSO* reward) {
        if (reward == nullptr) return;
        _canRefreshBalance = false;
        reward->Collect();
        _canRefreshBalance = true;
    }
    // The events for the current balance, with old equal to new.
    void RefreshBalance() { Refresh(_balance); }

private:
    void Load(bool mayRewrite) {
        const float defaultValue = _currencyData ? _currencyData->DefaultValue() : 0.0f;
        const auto loaded = CurrencyBalanceFile::Read(SingletonName<T>(), SaveKey(), defaultValue);
        _balance = loaded.balance;
        if (!loaded.rewriteAsFloat || !mayRewrite) return;
        SaveData();
        Load(false);
    }
    void ChangeBalance(float change) {
        const float oldBalance = _balance;
        const float newBalance = oldBalance + change;
        if (!CurrencyBalanceFile::IsUsableBalance(newBalance)) {
            CurrencyBalanceFile::ReportRefusedChange(SingletonName<T>(), oldBalance, change);
            return;
        }
        _balance = newBalance;
        Refresh(oldBalance);
        SaveData();
    }
    void Refresh(float oldBalance) {
        if (!_canRefreshBalance) return;
        UpdateBalance.Raise(CurrencyUpdateData(_balance, oldBalance));
        _onSpendImplRefresh.Raise();
    }

    engine::Event<> _onSpendImplRefresh;
    engine::Ref<CurrencyDataConfig> _currencyData;
    float _balance = 0;
    bool _canRefreshBalance = true;
};

}  // namespace Quenlow::ResourcesFramework
