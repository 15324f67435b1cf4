#pragma once
// Stand-in for the toast service: the ad service's two notices are recorded, in the order they
// were asked for, instead of being shown in a toast popup. The texts, the popup and its queue
// come with the real service; callers already use its operations.
#include <string>
#include <vector>

#include "framework/singletons/Singleton.h"

class ToastManager : public Singleton<ToastManager> {
public:
    static constexpr const char* ClassName = "ToastManager";
    static constexpr const char* NoVideoToast = "no_video";
    static constexpr const char* NoNetworkToast = "no_network";

    void ShowNoVideo() { _shownToasts.emplace_back(NoVideoToast); }
    void ShowNoNetwork() { _shownToasts.emplace_back(NoNetworkToast); }

    const std::vector<std::string>& ShownToasts() const { return _shownToasts; }

private:
    std::vector<std::string> _shownToasts;
};
