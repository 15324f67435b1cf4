#pragma once
// A reward of an amount of currency H. The amount granted is
//   round-half-to-even(RewardMultiplier × Amount + AdditionalAmount),
// the product and sum taken in 32-bit floating point (multiply, then add) and the rounding in
// 64-bit, so 25 × 1.5 = 37.5 gives 38 and 15 × 1.5 = 22.5 gives 22. The result is always a
// whole number; it is not squeezed through a 32-bit integer, so amounts of 2^31 and more (idle
// multipliers reach them) are granted as they are instead of wrapping.
#include "engine/core/FieldCodec.h"
#include "framework/rewards/CustomizableRewardSO.h"
#include "framework/rewards/IHasAmount.h"

namespace Quenlow::ResourcesFramework {

float CurrencyRewardAmount(float multiplier, float amount, float additionalAmount);

template <class H>
class CurrencyRewardSO : public CustomizableRewardSO<H, float>, public IHasAmount {
    using RewardBase = CustomizableRewardSO<H, float>;
    ENGINE_CLASS_NAMED(CurrencyRewardSO, RewardBase, "CurrencyRewardSO")

public:
    static void DeclareFields(engine::FieldList<CurrencyRewardSO>& fields) {
        fields.Add("amountToAdd", &CurrencyRewardSO::amountToAdd);
    }

    float DataForAdd() const override { return AmountToAdd(); }
    // The base amount, as set in the asset.
    float Amount() const override { return amountToAdd; }
    // An offset added after the multiplier (0 at start; not saved).
    float AdditionalAmount() const { return _additionalAmount; }
    void SetAdditionalAmount(float value) { _additionalAmount = value; }
    float AmountToAdd() const { return CurrencyRewardAmount(this->RewardMultiplier(), Amount(), _additionalAmount); }
    // Makes AmountToAdd equal newValue while the multiplier is 1; with another multiplier the
    // amount is multiplier × base + (newValue − base).
    void SetAmount(float newValue) { _additionalAmount = newValue - amountToAdd; }

protected:
    float amountToAdd = 0;

private:
    float _additionalAmount = 0;
};

}  // namespace Quenlow::ResourcesFramework
