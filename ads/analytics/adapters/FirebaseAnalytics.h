#pragma once
// Starts the cloud-analytics SDK: on creation it asks for the SDK's dependency check, whose
// answer may come on any thread. The answer is posted to the engine's main-thread queue and
// handled there only, so readiness and the sends waiting for it change on one thread: each
// waiting send runs exactly once, in request order, in the frame the answer is handled. A
// failed check is logged, and the SDK still counts as ready (sends go on).
#include <functional>
#include <memory>

#include "ads/analytics/sdk/ICloudAnalyticsSdk.h"
#include "engine/core/Event.h"
#include "framework/singletons/Singleton.h"

class FirebaseAnalytics : public Singleton<FirebaseAnalytics> {
public:
    static constexpr const char* ClassName = "FirebaseAnalytics";

    // Raised once, when the check has been answered, then cleared.
    engine::Event<> OnInitialized;

    void Initialize() override;

    bool IsInitialized() const { return _isInitialized; }
    // Runs now when ready, else when the check is answered. Main thread only.
    void CallWhenInitialized(std::function<void()> callback);
    // None when this build has no cloud-analytics SDK.
    const std::shared_ptr<ICloudAnalyticsSdk>& Sdk() const { return _sdk; }

private:
    void DependenciesChecked(CloudDependencyStatus status);

    std::shared_ptr<ICloudAnalyticsSdk> _sdk;
    bool _isInitialized = false;
};
