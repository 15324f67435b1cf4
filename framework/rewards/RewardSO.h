#pragma once
// The root of everything grantable: an amount of a currency, a skin, a group of rewards, a
// chest. A reward is a data asset (one live instance per run, shared by every holder), so its
// run-time state (RewardMultiplier, and what subclasses add) is shared too. Any subsystem
// grants with Collect() and takes a grant back with UnCollect(); a reward keeps no collected
// flag of its own, so collecting twice grants twice. Main thread only.
#include <string>

#include "engine/content/Asset.h"
#include "engine/media/Sprite.h"
#include "framework/standins/RewardUIElementBase.h"

namespace Quenlow::ResourcesFramework {

class RewardSO : public engine::Asset {
    ENGINE_CLASS_IN("Quenlow.ResourcesFramework", RewardSO, engine::Asset)

public:
    static void DeclareFields(engine::FieldList<RewardSO>& fields);

    // A run-time factor of currency amounts (1 until someone sets it; never saved).
    float RewardMultiplier() const { return _rewardMultiplier; }
    void SetRewardMultiplier(float value) { _rewardMultiplier = value; }

    virtual RewardUIElementBase* UiElement() const { return _uiElement.Get(); }
    // Whether the reward can still be granted.
    virtual bool CanCollect() const = 0;
    // Rank among other rewards; higher is better.
    virtual float RewardWeight() const = 0;
    // Kind of reward (RewardTypes).
    virtual std::string RewardType() const = 0;
    virtual engine::Sprite* Sprite() const { return _sprite.Get(); }
    // What a widget shows for the reward.
    virtual std::string Text() const = 0;
    virtual std::string Id() const { return Text(); }
    virtual void Collect() = 0;
    virtual void UnCollect() = 0;
    // Applies what was granted (a skin puts itself on); nothing here.
    virtual void Use() {}
    // The text form for logs.
    virtual std::string ToString() const { return GetName(); }

private:
    engine::Ref<engine::Sprite> _sprite;
    engine::Ref<RewardUIElementBase> _uiElement;
    float _rewardMultiplier = 1;
};

}  // namespace Quenlow::ResourcesFramework
