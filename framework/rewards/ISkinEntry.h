#pragma once
// What the skin list check of a family's settings needs to know of a skin. The skin rewards
// live in the economy layer above; they implement this, so an entry that does not is no skin
// reward. A skin's id is its RewardSO::Id() and its name the asset's name.
namespace Quenlow::ResourcesFramework {

class ISkinEntry {
public:
    virtual ~ISkinEntry() = default;
    // The target of the skin's first percent-progress way to be obtained; 0 when it has none.
    virtual int PercentProgressTarget() const = 0;
};

}  // namespace Quenlow::ResourcesFramework
