#pragma once
// The social-network SDK (bound through SdkBinding; the stand-in records what it is asked).
// Main thread only.
#include <functional>
#include <memory>

class ISocialNetworkSdk {
public:
    virtual ~ISocialNetworkSdk() = default;

    static std::shared_ptr<ISocialNetworkSdk> MakeStandIn();

    virtual bool IsInitialized() const = 0;
    // `onInitComplete` runs once, now or later, whether or not the start succeeded.
    virtual void Init(std::function<void()> onInitComplete) = 0;
    virtual void ActivateApp() = 0;
};
