#pragma once
// A payment backend: something a price can be paid from (a currency, the ad service, a group of
// prices). Callers ask whether a value can be paid, pay it with a one-shot boolean callback, and
// refresh their look when OnSpendImplRefresh says the answer may have changed. Main thread only.
#include <functional>

#include "engine/core/Event.h"

class ISpendImplementation {
public:
    virtual ~ISpendImplementation() = default;

    // Raised when what the backend can pay may have changed.
    virtual engine::Event<>& OnSpendImplRefresh() = 0;
    virtual bool CanSpendValue(float value) = 0;
    // Pays and reports the outcome through the callback, exactly once.
    virtual void TrySpendValue(std::function<void(bool)> callback, float value) = 0;
};
