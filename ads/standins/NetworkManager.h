#pragma once
// Stand-in for the network reachability service: the device counts as reachable until
// something (a test, a simulation) says otherwise with SetHasNetwork. A change raises
// OnNetworkReachabilityChanged with the new state; setting the same state raises nothing.
// The once-a-second poll of the device comes with the real service.
#include "engine/core/Event.h"
#include "framework/singletons/Singleton.h"

class NetworkManager : public Singleton<NetworkManager> {
public:
    static constexpr const char* ClassName = "NetworkManager";

    engine::Event<bool> OnNetworkReachabilityChanged;

    bool HasNetwork() const { return _hasNetwork; }
    void SetHasNetwork(bool hasNetwork) {
        if (hasNetwork == _hasNetwork) return;
        _hasNetwork = hasNetwork;
        OnNetworkReachabilityChanged.Raise(hasNetwork);
    }

private:
    bool _hasNetwork = true;
};
