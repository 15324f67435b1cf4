#pragma once
// A reward that grants a payload of type D to a resource store H (a ResourceHandler<H, D>):
// Collect adds DataForAdd to the store, UnCollect removes it. The store is fetched before the
// payload, so a store created by that fetch is complete when the payload is computed.
#include "framework/rewards/RewardSO.h"

namespace Quenlow::ResourcesFramework {

template <class H, class D>
class CustomizableRewardSO : public RewardSO {
    ENGINE_CLASS_NAMED(CustomizableRewardSO, RewardSO, "CustomizableRewardSO")

public:
    virtual H& Handler() const = 0;
    virtual D DataForAdd() const = 0;

    void Collect() override {
        H& handler = Handler();
        handler.AddResource(DataForAdd());
    }
    void UnCollect() override {
        H& handler = Handler();
        handler.RemoveResource(DataForAdd());
    }
};

}  // namespace Quenlow::ResourcesFramework
