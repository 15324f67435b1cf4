#pragma once
// What a balance change reports: the balance after it and the balance before it.
// Passed by value to UpdateBalance listeners; old equals new for a plain refresh.
namespace Quenlow::ResourcesFramework {

struct CurrencyUpdateData {
    CurrencyUpdateData(float newBalance, float oldBalance) : newBalance(newBalance), oldBalance(oldBalance) {}

    float newBalance;
    float oldBalance;
};

}  // namespace Quenlow::ResourcesFramework
