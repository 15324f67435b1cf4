#include "ads/analytics/adapters/FirebaseAnalytics.h"

#include "ads/sdk/SdkBinding.h"
#include "engine/log/Log.h"
#include "engine/text/TextFormat.h"

void FirebaseAnalytics::Initialize() {
    Singleton::Initialize();
    _sdk = SdkBinding<ICloudAnalyticsSdk>::Current();
    if (!_sdk) {
        engine::LogError("FirebaseAnalytics: this build has no cloud-analytics SDK; its events are dropped");
        return;
    }
    // Only the queue is touched off the main thread; it outlives every SDK thread, since the
    // runtime closes it (dropping late posts) before the SDKs go.
    engine::MainThreadQueue& mainThread = engine::Runtime::Current().MainThread();
    _sdk->CheckAndFixDependenciesAsync([&mainThread](CloudDependencyStatus status) {
        mainThread.Post([status] {
            if (HasInstance()) Instance().DependenciesChecked(status);
        });
    });
}

void FirebaseAnalytics::DependenciesChecked(CloudDependencyStatus status) {
    if (_isInitialized) return;
    if (status != CloudDependencyStatus::Available)
        engine::LogError(engine::Format("Could not resolve all Firebase dependencies: {0}", CloudDependencyStatusName(status)));
    _isInitialized = true;
    OnInitialized.RaiseOnce();
}

void FirebaseAnalytics::CallWhenInitialized(std::function<void()> callback) {
    if (!callback) return;
    if (_isInitialized) {
        callback();
        return;
    }
    OnInitialized.Add(std::move(callback));
}
