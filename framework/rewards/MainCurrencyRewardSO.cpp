/*
 * Supplies the type string and the two money texts of the main-money reward; both texts go through
 * MoneyText and differ only in the amount passed.
 */
#include "framework/rewards/MainCurrencyRewardSO.h"

#include "framework/currencies/MoneyText.h"
#include "framework/rewards/RewardTypes.h"

namespace Quenlow::ResourcesFramework::Demo {

ENGINE_REGISTER(MainCurrencyRewardSO);

std::string MainCurrencyRewardSO::RewardType() const { return RewardTypes::CurrencyMain; }

std::string MainCurrencyRewardSO::Text() const { return MoneyText(AmountToAdd()); }

std::string MainCurrencyRewardSO::ToString() const { return MoneyText(amountToAdd); }

}  // namespace Quenlow::ResourcesFramework::Demo
