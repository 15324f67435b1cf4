/*
 * Answers Init through DelayManager and sets the state before the callback runs, so the callback
 * can already read it.
 */
#include "ads/analytics/sdk/SocialNetworkSdkStandIn.h"

#include "framework/time/DelayManager.h"

std::shared_ptr<ISocialNetworkSdk> ISocialNetworkSdk::MakeStandIn() { return std::make_shared<SocialNetworkSdkStandIn>(); }

void SocialNetworkSdkStandIn::Init(std::function<void()> onInitComplete) {
    _calls.Add("Init");
    // Held weakly so the pending call does not keep the SDK alive; if it is gone by then, the
    // callback is dropped.
    const std::weak_ptr<SocialNetworkSdkStandIn> weak = weak_from_this();
    DelayManager::Instance()->ExecuteInOneFrame([weak, onInitComplete = std::move(onInitComplete)] {
        const auto self = weak.lock();
        if (!self) return;
        self->_isInitialized = self->_startsWhenInitialized;
        if (onInitComplete) onInitComplete();
    });
}
